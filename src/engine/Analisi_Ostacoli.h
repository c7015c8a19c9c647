#pragma once

#include "engine/PoligonoProiettato.h"
#include "model/Collisione.h"
#include "model/Istanti.h"
#include "model/Rete.h"

#include <vector>

class IndiceIstanti;
class IndiceOstacoli;

/// The projection of ProiettaVeicolo tested against the obstacles in list order instead of
/// the vehicles; Indice holds the obstacle's position in `ostacoli`. With `indice` (an
/// IndiceOstacoli over these same obstacles) only the obstacles near the moved footprint are
/// tested, with an identical result; with `chiavi` (an IndiceIstanti over these instants) the
/// vehicle's record at instant i-1 is looked up without scanning the list. Throws CommandError
/// for a bad i or j.
bool ProiettaVersoOstacoli(const ListeIstanti& istanti, const std::vector<Ostacolo>& ostacoli, double alfa,
                           double T, int i, int j, TCollisione& collisione,
                           const IndiceOstacoli* indice = nullptr, const IndiceIstanti* chiavi = nullptr);

/// The reference scan over every obstacle in list order.
bool ProiettaVersoOstacoliLetterale(const ListeIstanti& istanti, const std::vector<Ostacolo>& ostacoli,
                                    double alfa, double T, int i, int j, TCollisione& collisione);

/// Whether an edge of P crosses an edge of the obstacle's outline (no box rejection).
/// Writes the crossing point on success.
bool VerificaCollisioneOstacolo(const Ostacolo& ostacolo, const PoligonoProiettato& P, PuntoF& PuntoIntersezione);

/// The same for entry o of `ostacoli`.
bool VerificaCollisioneOstacolo(const std::vector<Ostacolo>& ostacoli, int o, const PoligonoProiettato& P,
                                PuntoF& PuntoIntersezione);
