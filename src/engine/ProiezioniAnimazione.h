#pragma once

#include "model/ProiezioniVeicolo.h"
#include "model/Collisione.h"
#include "model/Istanti.h"
#include "model/Rete.h"

#include <array>
#include <vector>

/// The projections of entry j of instant i (1 <= i < number of instants), drift angle alfa
/// [degrees], maximum distraction time T [s]: the footprints come from the run's own step
/// loop, the hits from ProiettaVeicolo and ProiettaVersoOstacoli (the obstacles only when
/// there are some). Throws CommandError for a bad i or j.
ProiezioniVeicolo ProiezioniAnimazione(const ListeIstanti& istanti, const std::vector<Ostacolo>& ostacoli, int i,
                                       int j, double alfa, double T);
