#pragma once

// Generated traffic at a constant density, shared by the benchmarks: a square block of
// crossing two-lane roads that grows with the number of vehicles present at once.
#include "model/Geometria.h"
#include "model/Istanti.h"
#include "model/Rete.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace traffico {

inline constexpr int Istanti = 80;          // 8 s at 0.1 s: the projection of 3 s fits from the middle
inline constexpr double Passo = 0.1;
inline constexpr double Strada = 100;       // m between parallel roads
inline constexpr double VeicoliPerStrada = 16;  // per 100 m of road, both lanes: one every 12.5 m per lane

struct Strade {
    ListeIstanti istanti;
    std::vector<Ostacolo> ostacoli;
    double lato = 0;  // m, the side of the square block
};

// n vehicles on a square grid of two-lane roads 100 m apart, sized so that the density stays
// the same whatever n; half of the roads run along X, half along Y, vehicles in both
// directions at 30 to 70 km/h; a rail on both sides of every road.
inline Strade strade(int n, int istanti = Istanti)
{
    Strade s;
    std::mt19937 rng(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> u(0, 1);
    const int perAsse = std::max(1, int(std::lround(std::sqrt(n / (2 * VeicoliPerStrada)))));
    const int strade = 2 * perAsse;
    const double lato = perAsse * Strada;

    struct Moto { double x, y, heading, kmh, L, W; };
    std::vector<Moto> moti;
    const int corsie = 2 * strade;
    const int perCorsia = (n + corsie - 1) / corsie;
    std::vector<double> velocitaCorsia(static_cast<size_t>(corsie));
    for (double& v : velocitaCorsia) v = 30 + u(rng) * 40;
    for (int v = 0; v < n; ++v) {
        // Round robin over the lanes, evenly spaced along each with a little jitter.
        const int c = v % corsie, posto = v / corsie;
        const int strada = c / 2;
        const bool avanti = c % 2 == 0;
        const bool lungoX = strada % 2 == 0;
        const double asse = (strada / 2 + 0.5) * Strada;
        const double corsia = asse + (avanti ? -1.75 : 1.75);
        const double pos = (posto + 0.2 * u(rng)) * lato / perCorsia;
        Moto m;
        m.kmh = velocitaCorsia[size_t(c)];
        m.L = u(rng) < 0.9 ? 4.5 : 12;
        m.W = m.L > 5 ? 2.5 : 1.8;
        m.heading = lungoX ? (avanti ? 0 : 180) : (avanti ? 90 : 270);
        m.x = lungoX ? pos : corsia;
        m.y = lungoX ? corsia : pos;
        moti.push_back(m);
    }
    s.istanti.resize(size_t(istanti));
    for (int k = 0; k < istanti; ++k) {
        auto& voci = s.istanti[size_t(k)].Voci;
        for (size_t v = 0; v < moti.size(); ++v) {
            const Moto& m = moti[v];
            Voce voce;
            voce.Chiave = std::to_string(v + 1);
            Veicolo& r = voce.V;
            r.Identificativo = int32_t(v + 1);
            r.Velocita = m.kmh;
            r.AngoloRotazione = m.heading;
            r.LunghezzaSagoma = m.L;
            r.LarghezzaSagoma = m.W;
            r.Peso = m.L > 5 ? 12000 : 1200 + double(v % 7) * 150;
            r.Istante = k * Passo;
            const double d = k * Passo * m.kmh / 3.6;
            const double t = m.heading * GradiInRadianti;
            r.Spigoli[0] = PuntoF{float(m.x + d * std::cos(t)), float(m.y + d * std::sin(t))};
            const auto c = CalcolaRettangolo(r.Spigoli[0], m.heading, m.L, m.W);
            for (size_t i = 0; i < 3; ++i) r.Spigoli[i + 1] = c[i];
            calcolaRiquadro(r);
            voci.push_back(voce);
        }
    }
    for (int strada = 0; strada < strade; ++strada) {
        const bool lungoX = strada % 2 == 0;
        const double asse = (strada / 2 + 0.5) * Strada;
        for (double lato2 : {-4.0, 4.0})
            for (double a = 0; a < lato; a += 20) {
                Ostacolo o;
                o.Tipo = "rigido";
                const float p0 = float(a), p1 = float(a + 20), q0 = float(asse + lato2), q1 = float(asse + lato2 + 0.3);
                o.Spigoli = lungoX ? std::array<PuntoF, 4>{PuntoF{p0, q0}, PuntoF{p1, q0}, PuntoF{p1, q1}, PuntoF{p0, q1}}
                                   : std::array<PuntoF, 4>{PuntoF{q0, p0}, PuntoF{q0, p1}, PuntoF{q1, p1}, PuntoF{q1, p0}};
                s.ostacoli.push_back(o);
            }
    }
    s.lato = lato;
    return s;
}

} // namespace traffico
