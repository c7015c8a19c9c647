#pragma once

// The step loop shared by the vehicle and the obstacle projections. Internal to the engine.

#include "engine/PoligonoProiettato.h"
#include "model/Collisione.h"
#include "model/Errors.h"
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

/// The footprint of one step and direction, built only when a candidate needs its corners.
/// Until then a box that holds it is known: the search indexes ask about that box, so a step
/// near nobody costs a few additions instead of the rounded corners.
class Impronta {
public:
    Impronta(const Veicolo& prev, int dir, const DirezioneRettangolo& r, double dx, double dy, double offMinX,
             double offMinY, double offMaxX, double offMaxY)
        : mPrev(prev), mDir(dir), mR(r), mDx(dx), mDy(dy)
    {
        // Origin of the offsets: the box's own corner straight ahead, corner 0 on a drift.
        const double ox = dir == FR ? dx : double(prev.Spigoli[0].X) + dx;
        const double oy = dir == FR ? dy : double(prev.Spigoli[0].Y) + dy;
        MinX = ox + offMinX;
        MinY = oy + offMinY;
        MaxX = ox + offMaxX;
        MaxY = oy + offMaxY;
        // Each stored corner is rounded to single precision at most three times in a row (a
        // drift builds corner 2 from the rounded corner 1): a few parts in 10^7 of the
        // coordinates; a margin of 10^-6 of them, plus a micrometre, covers it.
        const double margine =
            (std::fabs(MinX) + std::fabs(MaxX) + std::fabs(MinY) + std::fabs(MaxY)) * 1e-6 + 1e-6;
        MinX -= margine;
        MinY -= margine;
        MaxX += margine;
        MaxY += margine;
        // The start values of calcolaRiquadroProiettato bound every projected box.
        if (MaxX < -1) MaxX = -1;
        if (MaxY < -1) MaxY = -1;
        if (MinX > 1000000) MinX = 1000000;
        if (MinY > 1000000) MinY = 1000000;
        // Beyond this the rounded corners may overflow: callers use the corners instead.
        constexpr double Limite = 1e30;
        Limitato = std::fabs(MinX) < Limite && std::fabs(MinY) < Limite && std::fabs(MaxX) < Limite
            && std::fabs(MaxY) < Limite;
    }

    /// A box holding the corners and the projected box; meaningful only when Limitato.
    double MinX, MinY, MaxX, MaxY;
    bool Limitato;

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
};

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

    const double v = prev.Velocita / 3.6;
    const double rFR = prev.AngoloRotazione * GradiInRadianti;
    const double thetaSX = prev.AngoloRotazione - alfa;
    const double thetaDX = prev.AngoloRotazione + alfa;
    // Straight ahead moves along the recorded heading; the drifts along theirs.
    const DirezioneRettangolo direzioni[3] = {{std::cos(rFR), std::sin(rFR), 0, 0}, direzioneRettangolo(thetaSX),
                                              direzioneRettangolo(thetaDX)};

    // Per direction, the box of the footprint at no distance, as offsets from its origin:
    // the recorded corners straight ahead, the rebuilt rectangle around corner 0 on a drift.
    double offMinX[3], offMinY[3], offMaxX[3], offMaxY[3];
    offMinX[FR] = offMaxX[FR] = prev.Spigoli[0].X;
    offMinY[FR] = offMaxY[FR] = prev.Spigoli[0].Y;
    for (const PuntoF& s : prev.Spigoli) {
        offMinX[FR] = std::min(offMinX[FR], double(s.X));
        offMaxX[FR] = std::max(offMaxX[FR], double(s.X));
        offMinY[FR] = std::min(offMinY[FR], double(s.Y));
        offMaxY[FR] = std::max(offMaxY[FR], double(s.Y));
    }
    for (int dir = SX; dir <= DX; ++dir) {
        const DirezioneRettangolo& r = direzioni[dir];
        const double ax = prev.LunghezzaSagoma * r.CosT, ay = prev.LunghezzaSagoma * r.SinT;
        const double bx = prev.LarghezzaSagoma * r.CosP, by = prev.LarghezzaSagoma * r.SinP;
        offMinX[dir] = std::min({0.0, ax, ax + bx, bx});
        offMaxX[dir] = std::max({0.0, ax, ax + bx, bx});
        offMinY[dir] = std::min({0.0, ay, ay + by, by});
        offMaxY[dir] = std::max({0.0, ay, ay + by, by});
    }
    // min and max pass over a value that is not a number: such a footprint gets no bound.
    const bool numeri[3] = {std::isfinite(prev.Spigoli[0].X) && std::isfinite(prev.Spigoli[0].Y)
                                && std::isfinite(prev.Spigoli[1].X) && std::isfinite(prev.Spigoli[1].Y)
                                && std::isfinite(prev.Spigoli[2].X) && std::isfinite(prev.Spigoli[2].Y)
                                && std::isfinite(prev.Spigoli[3].X) && std::isfinite(prev.Spigoli[3].Y),
                            std::isfinite(prev.LunghezzaSagoma * prev.LarghezzaSagoma * direzioni[SX].CosT
                                          * direzioni[SX].SinT * direzioni[SX].CosP * direzioni[SX].SinP),
                            std::isfinite(prev.LunghezzaSagoma * prev.LarghezzaSagoma * direzioni[DX].CosT
                                          * direzioni[DX].SinT * direzioni[DX].CosP * direzioni[DX].SinP)};
    for (int dir = FR; dir <= DX; ++dir)
        if (!numeri[dir]) offMinX[dir] = std::numeric_limits<double>::quiet_NaN();

    PuntoF punto;
    for (long long kk = i; kk <= kFine; ++kk) {
        if (c.Trovata[FR] && c.Trovata[SX] && c.Trovata[DX]) break;
        const int k = static_cast<int>(kk);
        const double t = double(k) * dt;
        const double d = (t - prev.Istante) * v;

        for (int dir = FR; dir <= DX; ++dir) {
            if (c.Trovata[size_t(dir)]) continue;
            const DirezioneRettangolo& r = direzioni[dir];
            Impronta impronta(prev, dir, r, d * r.CosT, d * r.SinT, offMinX[dir], offMinY[dir], offMaxX[dir],
                              offMaxY[dir]);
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
