#pragma once

// A small replay scene shared by the engine, maps and command tests: one moving vehicle whose
// straight and right-drift projections hit something, and a left drift that hits nothing.

#include "model/Geometria.h"
#include "model/Istanti.h"
#include "model/Rete.h"

#include <string>

/// A footprint of length L along the heading and width W towards heading - 90, from TopLeft.
inline Veicolo sagomaProva(int32_t id, double kmh, double heading, PuntoF tl, double L, double W, double istante)
{
    Veicolo v;
    v.Identificativo = id;
    v.Velocita = kmh;
    v.AngoloRotazione = heading;
    v.LunghezzaSagoma = L;
    v.LarghezzaSagoma = W;
    v.Istante = istante;
    v.Peso = 1500;
    v.Spigoli[0] = tl;
    const auto c = CalcolaRettangolo(tl, heading, L, W);
    for (size_t s = 0; s < 3; ++s) v.Spigoli[s + 1] = c[s];
    calcolaRiquadro(v);
    return v;
}

/// Steps of 0.1 s. Vehicle "1" (4 x 2 m, heading 0, 36 km/h) moves +X one metre per step with
/// its TopLeft at (98 + k, 100) at instant k, so it spans Y 98..100. Vehicle "2" is parked
/// ahead with its rear edge at X 128.5: looking away at instant k (examined at k + 1, moving d
/// metres from its record at k) the straight projection hits it once 102 + k + d >= 128.5.
/// A rigid wall spans Y 107.5..108.5 below: the right drift (heading +90 with an angle of 90)
/// reaches it at d = 4. The left drift hits nothing. A road link lies under the vehicle.
struct ScenaProva {
    static constexpr double Passo = 0.1;
    static constexpr double Angolo = 90;
    static constexpr double Tempo = 3;
    int n = 40;
    ListeIstanti istanti;
    ::Rete rete;

    static Veicolo mobile(int k)
    {
        return sagomaProva(1, 36, 0, PuntoF{float(100 + (k - 2)), 100}, 4, 2, k * Passo);
    }
    static Veicolo fermo(int k) { return sagomaProva(2, 0, 0, PuntoF{108.5f + 20, 100.5f}, 4, 2, k * Passo); }

    explicit ScenaProva(int istantiTotali = 40) : n(istantiTotali)
    {
        istanti.assign(size_t(n), ListaIstante{});
        for (int k = 0; k < n; ++k) {
            istanti[size_t(k)].Voci.push_back({"1", mobile(k)});
            istanti[size_t(k)].Voci.push_back({"2", fermo(k)});
        }
        Ostacolo muro;
        muro.Tipo = "rigido";
        muro.Spigoli = {PuntoF{95, 107.5f}, PuntoF{140, 107.5f}, PuntoF{140, 108.5f}, PuntoF{95, 108.5f}};
        calcolaRiquadro(muro);
        rete.Ostacoli.push_back(muro);
        Arco strada;
        strada.Spigoli = {PuntoF{90, 95}, PuntoF{150, 95}, PuntoF{150, 103}, PuntoF{90, 103}};
        calcolaRiquadro(strada);
        rete.Archi.push_back(strada);
    }
};
