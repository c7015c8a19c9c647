#pragma once

// The step loop shared by the vehicle and the obstacle projections. Internal to the engine.

#include "engine/PoligonoProiettato.h"
#include "model/Collisione.h"
#include "model/Errors.h"
#include "model/Geometria.h"
#include "model/Istanti.h"

#include <cmath>
#include <string>

namespace proiezione {

/// Throws CommandError unless 1 <= i < number of instants and j is an entry of instant i.
inline void controllaIndici(const ListeIstanti& istanti, int i, int j)
{
    if (i < 1 || size_t(i) >= istanti.size())
        throw CommandError("Instant index " + std::to_string(i) + " out of range 1.."
                           + std::to_string(int(istanti.size()) - 1));
    if (j < 0 || j >= istanti[size_t(i)].count())
        throw CommandError("Entry index " + std::to_string(j) + " out of range in instant "
                           + std::to_string(i));
}

/// Projects entry j of instant i and fills c. U is the position of the entry's key in instant
/// i - 1 (or -1); cerca(k, P, punto) returns the position of the first partner hit by P at
/// instant k (writing the crossing point to punto), or -1.
template <typename Cerca>
bool proietta(const ListeIstanti& istanti, int i, int j, int U, double alfa, double T, TCollisione& c, Cerca&& cerca)
{
    const ListaIstante& attuale = istanti[size_t(i)];
    const ListaIstante& precedente = istanti[size_t(i - 1)];
    c.IndicePrecedente = U;
    if (U < 0) return false;

    const Veicolo& prev = precedente.veicolo(U);
    const Veicolo& cur = attuale.veicolo(j);
    if (prev.Velocita <= 0) return false;

    // The vehicle's own step; a record that does not move forward in time is not projected.
    const double dt = cur.Istante - prev.Istante;
    if (!(dt > 0)) return false;

    const long long n = static_cast<long long>(istanti.size());
    double passi = std::nearbyint(T / dt);  // half to even in the default rounding mode
    if (passi > double(n - 1)) passi = double(n - 1);
    // Never past the last instant, whatever the vehicle's own step.
    long long kFine = -1;
    if (passi >= 1) kFine = static_cast<long long>(i) + static_cast<long long>(passi) - 1;
    if (kFine > n - 1) kFine = n - 1;

    c.reset();

    const double v = prev.Velocita / 3.6;
    const double rFR = prev.AngoloRotazione * GradiInRadianti;
    const double cosFR = std::cos(rFR), sinFR = std::sin(rFR);
    const double thetaSX = prev.AngoloRotazione - alfa;
    const double thetaDX = prev.AngoloRotazione + alfa;
    const DirezioneRettangolo derive[2] = {direzioneRettangolo(thetaSX), direzioneRettangolo(thetaDX)};

    PoligonoProiettato P;
    PuntoF punto;
    for (long long kk = i; kk <= kFine; ++kk) {
        if (c.Trovata[FR] && c.Trovata[SX] && c.Trovata[DX]) break;
        const int k = static_cast<int>(kk);
        const double t = double(k) * dt;
        const double d = (t - prev.Istante) * v;

        for (int dir = FR; dir <= DX; ++dir) {
            if (c.Trovata[size_t(dir)]) continue;
            if (dir == FR) {
                // The recorded footprint moved without turning.
                const double dx = d * cosFR, dy = d * sinFR;
                for (size_t s = 0; s < 4; ++s) {
                    P.Spigoli[s].X = static_cast<float>(double(prev.Spigoli[s].X) + dx);
                    P.Spigoli[s].Y = static_cast<float>(double(prev.Spigoli[s].Y) + dy);
                }
            } else {
                // Rebuilt around the moved TopLeft corner along the drifted heading.
                const DirezioneRettangolo& r = derive[dir - 1];
                const double dx = d * r.CosT, dy = d * r.SinT;
                P.Spigoli[0].X = static_cast<float>(double(prev.Spigoli[0].X) + dx);
                P.Spigoli[0].Y = static_cast<float>(double(prev.Spigoli[0].Y) + dy);
                const auto angoli = CalcolaRettangolo(P.Spigoli[0], r, prev.LunghezzaSagoma, prev.LarghezzaSagoma);
                P.Spigoli[1] = angoli[0];
                P.Spigoli[2] = angoli[1];
                P.Spigoli[3] = angoli[2];
            }
            calcolaRiquadroProiettato(P);
            const int m = cerca(k, P, punto);
            if (m >= 0) {
                c.Trovata[size_t(dir)] = true;
                c.Indice[size_t(dir)] = m;
                c.Tempo[size_t(dir)] = t;
                c.IstanteCollisione[size_t(dir)] = k;
                c.Punto[size_t(dir)] = punto;
            }
        }
    }
    return c.qualcuna();
}

} // namespace proiezione
