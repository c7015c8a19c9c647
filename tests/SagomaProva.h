#pragma once

// The footprint builder of the tests that move vehicles by hand.

#include "model/Geometria.h"
#include "model/Istanti.h"

#include <cstdint>

/// A footprint of length L along the heading and width W towards heading - 90, from TopLeft.
inline Veicolo sagomaProva(int32_t id, double kmh, double heading, PuntoF tl, double L, double W, double istante,
                           double peso = 0)
{
    Veicolo v;
    v.Identificativo = id;
    v.Velocita = kmh;
    v.AngoloRotazione = heading;
    v.LunghezzaSagoma = L;
    v.LarghezzaSagoma = W;
    v.Istante = istante;
    v.Peso = peso;
    v.Spigoli[0] = tl;
    const auto c = CalcolaRettangolo(tl, heading, L, W);
    for (size_t s = 0; s < 3; ++s) v.Spigoli[s + 1] = c[s];
    calcolaRiquadro(v);
    return v;
}
