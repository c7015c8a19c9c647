#pragma once

// A small replay scene shared by the engine, maps and command tests: one moving vehicle whose
// straight and right-drift projections hit something, and a left drift that hits nothing.

#include "model/Istanti.h"
#include "model/Rete.h"

#include "SagomaProva.h"

#include <string>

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
        return sagomaProva(1, 36, 0, PuntoF{float(100 + (k - 2)), 100}, 4, 2, k * Passo, 1500);
    }
    static Veicolo fermo(int k) { return sagomaProva(2, 0, 0, PuntoF{108.5f + 20, 100.5f}, 4, 2, k * Passo, 1500); }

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

    /// Puts the scene into a session as a load would, with the settings texts of the angle
    /// and time above. A template, so that this model-level helper needs no analyses header.
    template <typename S>
    void caricaIn(S& s) const
    {
        s.Dataset.Istanti = istanti;
        s.Rete = rete;
        s.Dataset.EstensioneX = 150;
        s.Dataset.EstensioneY = 110;
        s.Campi.Angolo_TXT = "90";
        s.Campi.TempoDistrazione_TXT = "3";
    }
};
