#pragma once

#include "engine/Analisi_Ostacoli.h"
#include "engine/PoligonoProiettato.h"
#include "engine/Segmenti.h"
#include "model/Collisione.h"
#include "model/Istanti.h"

class IndiceIstanti;

/// Projects entry j of instant i (1 <= i < number of instants) forward for up to T seconds at
/// its speed of instant i-1, straight ahead and drifted by -alfa / +alfa degrees, and records in
/// `collisione` the first vehicle hit per direction (first step, then first list position).
/// Returns true when a direction has a collision. A vehicle absent from instant i-1, standing
/// still there or not moving forward in time returns false with only IndicePrecedente written.
/// With `indice` (an IndiceIstanti over these same instants) only the vehicles whose boxes can
/// meet the moved footprint are tested, with an identical result. Throws CommandError for
/// a bad i or j.
bool ProiettaVeicolo(const ListeIstanti& istanti, int i, int j, double alfa, double T, TCollisione& collisione,
                     const IndiceIstanti* indice = nullptr);

/// The reference scan: every entry of every step in list order.
bool ProiettaVeicoloLetterale(const ListeIstanti& istanti, int i, int j, double alfa, double T,
                              TCollisione& collisione);

/// Whether the moved footprint P meets the recorded footprint of `altro`: strict box rejection
/// in single precision, then the sixteen edge tests. Writes the crossing point on success.
bool VerificaCollisioneVeicolo(const Veicolo& altro, const PoligonoProiettato& P, PuntoF& PuntoIntersezione);

/// The same for entry m of instant k.
bool VerificaCollisioneVeicolo(const ListeIstanti& istanti, int k, int m, const PoligonoProiettato& P,
                               PuntoF& PuntoIntersezione);
