#pragma once

#include "model/Collisione.h"
#include "model/Istanti.h"
#include "model/Rete.h"

#include <vector>

/// Projects entry j of instant i forward for up to T seconds straight ahead and drifted by
/// -alfa / +alfa degrees, and records in `collisione` the first vehicle hit per direction.
/// Returns true when a direction has a collision.
bool ProiettaVeicolo(const ListeIstanti& istanti, int i, int j, double alfa, double T, TCollisione& collisione);

/// The same projection tested against the obstacles; Indice holds the obstacle's position.
bool ProiettaVersoOstacoli(const ListeIstanti& istanti, const std::vector<Ostacolo>& ostacoli, double alfa,
                           double T, int i, int j, TCollisione& collisione);
