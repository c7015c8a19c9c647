#pragma once

#include "model/Veicolo.h"

#include <array>

/// A moved footprint: its four corners in the order of Spigoli, then the largest and the
/// smallest X and Y of the corners (the layout of a vehicle's corner block).
struct PoligonoProiettato {
    std::array<PuntoF, 4> Spigoli{};
    PuntoF Massimo{};
    PuntoF Minimo{};
};

/// The box of the corners, from (-1, -1) for the largest and (1000000, 1000000) for the
/// smallest values: coordinates are expected between -1 and 1000000 m, and a footprint
/// wholly outside that range keeps a start value as a bound.
inline void calcolaRiquadroProiettato(PoligonoProiettato& p)
{
    p.Massimo = PuntoF{-1.0f, -1.0f};
    p.Minimo = PuntoF{1000000.0f, 1000000.0f};
    for (const PuntoF& s : p.Spigoli) {
        if (s.X > p.Massimo.X) p.Massimo.X = s.X;
        if (s.Y > p.Massimo.Y) p.Massimo.Y = s.Y;
        if (s.X < p.Minimo.X) p.Minimo.X = s.X;
        if (s.Y < p.Minimo.Y) p.Minimo.Y = s.Y;
    }
}

/// Whether an edge of p crosses an edge of the quadrilateral q: edges e of p (corner e to
/// e + 1 mod 4) against edges u of q in the order e = 0..3, u = 0..3; the first crossing
/// point goes to punto. A footprint wholly inside the other is not a crossing.
bool bordiSiIntersecano(const std::array<PuntoF, 4>& p, const std::array<PuntoF, 4>& q, PuntoF& punto);

/// The same answer and point, skipping the pairs of edges whose boxes lie too far apart for
/// the tolerance of IntersecaSegmenti to join them.
bool bordiSiIntersecanoRapido(const std::array<PuntoF, 4>& p, const std::array<PuntoF, 4>& q, PuntoF& punto);
