#pragma once

#include "model/ProiezioniVeicolo.h"
#include "model/Collisione.h"
#include "model/Istanti.h"
#include "model/Rete.h"

#include <array>
#include <vector>

class IndiceOstacoli;

/// The projections of entry j of instant i (1 <= i < number of instants), drift angle alfa
/// [degrees], maximum distraction time T [s]: the footprints come from the run's own step
/// loop, the hits from ProiettaVeicolo and ProiettaVersoOstacoli (the obstacles only when
/// there are some). `indice` is an IndiceOstacoli over these same obstacles, kept by a caller
/// that projects many times over one network; without it one is built for this call. Throws
/// CommandError for a bad i or j.
ProiezioniVeicolo ProiezioniAnimazione(const ListeIstanti& istanti, const std::vector<Ostacolo>& ostacoli, int i,
                                       int j, double alfa, double T, const IndiceOstacoli* indice = nullptr);
