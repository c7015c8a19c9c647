#pragma once

// The step loop shared by the vehicle and the obstacle projections. Internal to the engine.

#include "engine/PoligonoProiettato.h"
#include "model/Collisione.h"
#include "base/Errors.h"
#include "model/Geometria.h"
#include "model/Istanti.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

/// What a direction's footprints share over all steps of one projection: the heading, the box
/// of the footprint at no distance as offsets from its origin (the recorded corners straight
/// ahead, corner 0 of the rebuilt rectangle on a drift), and a margin for the rounding of the
/// corners.
struct Deriva {
    DirezioneRettangolo R;
    double OrigineX = 0, OrigineY = 0;
    double OffMinX = 0, OffMinY = 0, OffMaxX = 0, OffMaxY = 0;
    double Margine = 0;
    /// False when some value is not a finite number or the corners may overflow: the
    /// footprints then have no bound and callers use their corners.
    bool Limitato = false;
};

/// The footprint of one step and direction, built only when a candidate needs its corners.
/// Until then a box that holds it is known: the search indexes ask about that box, so a step
/// near nobody costs a few additions instead of the rounded corners.
class Impronta {
public:
    Impronta(const Veicolo& prev, int dir, const Deriva& deriva, double d)
        : mPrev(prev), mDir(dir), mR(deriva.R), mDx(d * deriva.R.CosT), mDy(d * deriva.R.SinT),
          Limitato(deriva.Limitato)
    {
        const double ox = deriva.OrigineX + mDx, oy = deriva.OrigineY + mDy;
        MinX = ox + deriva.OffMinX - deriva.Margine;
        MinY = oy + deriva.OffMinY - deriva.Margine;
        MaxX = ox + deriva.OffMaxX + deriva.Margine;
        MaxY = oy + deriva.OffMaxY + deriva.Margine;
        // The start values of calcolaRiquadroProiettato bound every projected box.
        if (MaxX < -1) MaxX = -1;
        if (MaxY < -1) MaxY = -1;
        if (MinX > 1000000) MinX = 1000000;
        if (MinY > 1000000) MinY = 1000000;
    }

    /// A box holding the corners and the projected box; meaningful only when Limitato.
    double MinX, MinY, MaxX, MaxY;

    /// FR, SX or DX.
    int direzione() const { return mDir; }

    /// The moved footprint, computed on first use.
    const PoligonoProiettato& poligono()
    {
        if (mPronto) return mP;
        mPronto = true;
        if (mDir == FR) {
            // The recorded footprint moved without turning.
            for (size_t s = 0; s < 4; ++s) {
                mP.Spigoli[s].X = static_cast<float>(double(mPrev.Spigoli[s].X) + mDx);
                mP.Spigoli[s].Y = static_cast<float>(double(mPrev.Spigoli[s].Y) + mDy);
            }
        } else {
            // Rebuilt around the moved TopLeft corner along the drifted heading.
            mP.Spigoli[0].X = static_cast<float>(double(mPrev.Spigoli[0].X) + mDx);
            mP.Spigoli[0].Y = static_cast<float>(double(mPrev.Spigoli[0].Y) + mDy);
            const auto angoli = CalcolaRettangolo(mP.Spigoli[0], mR, mPrev.LunghezzaSagoma, mPrev.LarghezzaSagoma);
            mP.Spigoli[1] = angoli[0];
            mP.Spigoli[2] = angoli[1];
            mP.Spigoli[3] = angoli[2];
        }
        calcolaRiquadroProiettato(mP);
        return mP;
    }

private:
    const Veicolo& mPrev;
    int mDir;
    const DirezioneRettangolo& mR;
    double mDx, mDy;
    bool mPronto = false;
    PoligonoProiettato mP;

public:
    const bool Limitato;
};

/// The shared values of direction dir for distances from d0 to d1.
inline Deriva calcolaDeriva(const Veicolo& prev, int dir, const DirezioneRettangolo& r, double d0, double d1)
{
    Deriva g;
    g.R = r;
    bool numeri;
    if (dir == FR) {
        const auto& s = prev.Spigoli;
        g.OffMinX = g.OffMaxX = s[0].X;
        g.OffMinY = g.OffMaxY = s[0].Y;
        numeri = true;
        for (const PuntoF& p : s) {
            numeri = numeri && std::isfinite(p.X) && std::isfinite(p.Y);
            g.OffMinX = std::min(g.OffMinX, double(p.X));
            g.OffMaxX = std::max(g.OffMaxX, double(p.X));
            g.OffMinY = std::min(g.OffMinY, double(p.Y));
            g.OffMaxY = std::max(g.OffMaxY, double(p.Y));
        }
    } else {
        g.OrigineX = prev.Spigoli[0].X;
        g.OrigineY = prev.Spigoli[0].Y;
        const double ax = prev.LunghezzaSagoma * r.CosT, ay = prev.LunghezzaSagoma * r.SinT;
        const double bx = prev.LarghezzaSagoma * r.CosP, by = prev.LarghezzaSagoma * r.SinP;
        numeri = std::isfinite(g.OrigineX) && std::isfinite(g.OrigineY) && std::isfinite(ax) && std::isfinite(ay)
            && std::isfinite(bx) && std::isfinite(by) && std::isfinite(ax + bx) && std::isfinite(ay + by);
        g.OffMinX = std::min({0.0, ax, ax + bx, bx});
        g.OffMaxX = std::max({0.0, ax, ax + bx, bx});
        g.OffMinY = std::min({0.0, ay, ay + by, by});
        g.OffMaxY = std::max({0.0, ay, ay + by, by});
    }
    // The boxes move along a line, so the largest coordinates are met at the two ends.
    double grandezza = 0;
    for (double d : {d0, d1}) {
        const double ox = g.OrigineX + d * r.CosT, oy = g.OrigineY + d * r.SinT;
        const double somma = std::fabs(ox + g.OffMinX) + std::fabs(ox + g.OffMaxX) + std::fabs(oy + g.OffMinY)
            + std::fabs(oy + g.OffMaxY);
        grandezza = std::max(grandezza, somma);
        numeri = numeri && std::isfinite(somma);
    }
    // Each stored corner is rounded to single precision at most three times in a row (a drift
    // builds corner 2 from the rounded corner 1): a few parts in 10^7 of the coordinates; a
    // margin of 10^-6 of them, plus a micrometre, covers it.
    g.Margine = grandezza * 1e-6 + 1e-6;
    // Beyond this the rounded corners may overflow.
    constexpr double Limite = 1e30;
    g.Limitato = numeri && grandezza < Limite;
    return g;
}

/// Projects entry j of instant i and fills c. U is the position of the entry's key in instant
/// i - 1 (or -1); cerca(k, impronta, punto) returns the position of the first partner hit by
/// the footprint at instant k (writing the crossing point to punto), or -1.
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
    if (kFine < i) return false;

    const double v = prev.Velocita / 3.6;
    auto distanza = [&](long long k) { return (double(k) * dt - prev.Istante) * v; };
    const double d0 = distanza(i), d1 = distanza(kFine);
    const double rFR = prev.AngoloRotazione * GradiInRadianti;
    const double thetaSX = prev.AngoloRotazione - alfa;
    const double thetaDX = prev.AngoloRotazione + alfa;
    // Straight ahead moves along the recorded heading; the drifts along theirs.
    const Deriva derive[3] = {calcolaDeriva(prev, FR, {std::cos(rFR), std::sin(rFR), 0, 0}, d0, d1),
                              calcolaDeriva(prev, SX, calcolaDirezioneRettangolo(thetaSX), d0, d1),
                              calcolaDeriva(prev, DX, calcolaDirezioneRettangolo(thetaDX), d0, d1)};

    PuntoF punto;
    for (long long kk = i; kk <= kFine; ++kk) {
        if (c.Trovata[FR] && c.Trovata[SX] && c.Trovata[DX]) break;
        const int k = static_cast<int>(kk);
        const double t = double(k) * dt;
        const double d = (t - prev.Istante) * v;

        for (int dir = FR; dir <= DX; ++dir) {
            if (c.Trovata[size_t(dir)]) continue;
            Impronta impronta(prev, dir, derive[dir], d);
            const int m = cerca(k, impronta, punto);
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
