#pragma once

// The step loop shared by the vehicle and the obstacle projections. Internal to the engine.

#include "engine/IndiceIstanti.h"
#include "engine/PoligonoProiettato.h"
#include "model/Collisione.h"
#include "base/Errors.h"
#include "model/Geometria.h"
#include "model/Istanti.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <span>
#include <type_traits>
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

/// The footprints of one step, one per direction still searching (nullptr for the others).
using ImprontePasso = std::array<Impronta*, 3>;

/// The three directions' shared values: straight ahead along the recorded heading, the drifts
/// along theirs. The vehicle and the obstacle projections of an entry ask for the same values
/// one right after the other on one thread: the last answer is kept and given again when every
/// value it comes from is the same.
const std::array<Deriva, 3>& deriveDi(const Veicolo& prev, double alfa, double d0, double d1);

/// Projects entry j of instant i and fills c. U is the position of the entry's key in instant
/// i - 1 (or -1); cerca(k, impronte, m, punti) searches every footprint of the step at
/// instant k and sets m[dir] to the position of the first partner hit by impronte[dir]
/// (writing the crossing point to punti[dir]), or -1. Before the first step,
/// inizio(prev, derive, d0, d1) is told the directions' shared values and the distances of the
/// first and the last step: every footprint's bound lies between those of the two ends.
template <typename CercaPasso, typename Inizio>
bool proiettaPerPasso(const ListeIstanti& istanti, int i, int j, int U, double alfa, double T, TCollisione& c,
                      CercaPasso&& cerca, Inizio&& inizio)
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
    const std::array<Deriva, 3>& derive = deriveDi(prev, alfa, d0, d1);
    inizio(prev, derive, d0, d1);

    for (long long kk = i; kk <= kFine; ++kk) {
        if (c.Trovata[FR] && c.Trovata[SX] && c.Trovata[DX]) break;
        const int k = static_cast<int>(kk);
        const double t = double(k) * dt;
        const double d = (t - prev.Istante) * v;

        // Built in place, only for the directions still searching: nothing to clear or destroy.
        static_assert(std::is_trivially_destructible_v<Impronta>);
        alignas(Impronta) unsigned char spazio[3][sizeof(Impronta)];
        ImprontePasso attive{};
        for (int dir = FR; dir <= DX; ++dir)
            if (!c.Trovata[size_t(dir)]) attive[size_t(dir)] = new (spazio[dir]) Impronta(prev, dir, derive[size_t(dir)], d);
        std::array<int, 3> m{-1, -1, -1};
        std::array<PuntoF, 3> punti{};
        cerca(k, attive, m, punti);
        for (size_t dir = 0; dir < 3; ++dir) {
            if (!attive[dir] || m[dir] < 0) continue;
            c.Trovata[dir] = true;
            c.Indice[dir] = m[dir];
            c.Tempo[dir] = t;
            c.IstanteCollisione[dir] = k;
            c.Punto[dir] = punti[dir];
        }
    }
    return c.qualcuna();
}

template <typename CercaPasso>
bool proiettaPerPasso(const ListeIstanti& istanti, int i, int j, int U, double alfa, double T, TCollisione& c,
                      CercaPasso&& cerca)
{
    return proiettaPerPasso(istanti, i, j, U, alfa, T, c, std::forward<CercaPasso>(cerca),
                            [](const Veicolo&, const std::array<Deriva, 3>&, double, double) {});
}

/// The box, in single precision, that the search of a bounded footprint asks about, widened by
/// `margine`; the bound's margin is far wider than a single-precision step, so the nearest
/// floats keep it.
struct Riquadro {
    float MinX, MinY, MaxX, MaxY;
};
inline Riquadro riquadroDi(const Impronta& impronta, double margine)
{
    return {float(impronta.MinX - margine), float(impronta.MinY - margine), float(impronta.MaxX + margine),
            float(impronta.MaxY + margine)};
}

/// The first candidate of `elenco` (by ascending position) that the box q does not reject, as
/// the index's query rejects, and that verifica(position, box) accepts; -1 when there is none.
template <typename Verifica>
int primoNellElenco(std::span<const GrigliaRiquadri::Candidato> elenco, const Riquadro& q, Verifica&& verifica)
{
    for (const GrigliaRiquadri::Candidato& e : elenco) {
        if (q.MaxX < e.R.MinX || q.MinX > e.R.MaxX || q.MaxY < e.R.MinY || q.MinY > e.R.MaxY) continue;
        if (verifica(e.Posizione, e.R)) return e.Posizione;
    }
    return -1;
}

/// The searches of one step in one index: the directions' footprints lie close together, so
/// the index is walked once for a box holding all of them (each widened by `margine`) and each
/// footprint tests the candidates in list order with its own box, as the index's own query
/// would (GrigliaRiquadri::candidati). A footprint without a bound, or alone, goes through
/// cercaUna(impronta, punto); candidati(minX, minY, maxX, maxY) gives the candidates of that
/// box by ascending position (GrigliaRiquadri::candidati's array, or a list holding every one
/// of them);
/// prova(impronta, punto) gives the exact test of a candidate position.
template <typename CercaUna, typename Candidati, typename Prova>
void cercaNelPasso(const ImprontePasso& impronte, std::array<int, 3>& m, std::array<PuntoF, 3>& punti,
                   double margine, CercaUna&& cercaUna, Candidati&& candidati, Prova&& prova)
{
    std::array<Riquadro, 3> riquadri{};
    int limitate = 0;
    Riquadro unione{};
    for (size_t dir = 0; dir < 3; ++dir) {
        Impronta* impronta = impronte[dir];
        if (!impronta || !impronta->Limitato) continue;
        const Riquadro r = riquadroDi(*impronta, margine);
        riquadri[dir] = r;
        unione = limitate == 0 ? r
                               : Riquadro{std::min(unione.MinX, r.MinX), std::min(unione.MinY, r.MinY),
                                          std::max(unione.MaxX, r.MaxX), std::max(unione.MaxY, r.MaxY)};
        ++limitate;
    }
    if (limitate < 2) {
        for (size_t dir = 0; dir < 3; ++dir)
            if (impronte[dir]) m[dir] = cercaUna(*impronte[dir], punti[dir]);
        return;
    }
    const std::span<const GrigliaRiquadri::Candidato> trovati =
        candidati(unione.MinX, unione.MinY, unione.MaxX, unione.MaxY);
    for (size_t dir = 0; dir < 3; ++dir) {
        Impronta* impronta = impronte[dir];
        if (!impronta) continue;
        if (!impronta->Limitato) {
            m[dir] = cercaUna(*impronta, punti[dir]);
            continue;
        }
        m[dir] = primoNellElenco(trovati, riquadri[dir], prova(*impronta, punti[dir]));
    }
}

/// The same with cerca(k, impronta, punto) asked for one footprint at a time: the position of
/// the first partner hit by the footprint at instant k (the crossing point to punto), or -1.
template <typename Cerca>
bool proietta(const ListeIstanti& istanti, int i, int j, int U, double alfa, double T, TCollisione& c, Cerca&& cerca)
{
    return proiettaPerPasso(istanti, i, j, U, alfa, T, c,
                            [&](int k, const ImprontePasso& impronte, std::array<int, 3>& m, std::array<PuntoF, 3>& punti) {
        for (size_t dir = 0; dir < 3; ++dir)
            if (impronte[dir]) m[dir] = cerca(k, *impronte[dir], punti[dir]);
    });
}

} // namespace proiezione
