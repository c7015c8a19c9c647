#pragma once

#include "model/Istanti.h"
#include "model/Rete.h"

#include <atomic>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

/// A uniform grid over axis-aligned boxes that finds, for a query box, every box that can
/// meet it. Used to skip the footprints that cannot be hit; the candidates are then tested
/// exactly as a full scan would test them, so the first hit stays the same.
class GrigliaRiquadri {
public:
    struct Riquadro {
        float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    };

    /// Indexes the boxes; posizioni[b] is the position reported for box b and must ascend;
    /// gruppi[b] (optional) is a key that a query can leave out, such as a vehicle identifier.
    /// A box that is not finite or has a minimum above its maximum is checked by every query.
    void costruisci(const std::vector<Riquadro>& riquadri, const std::vector<int32_t>& posizioni,
                    const std::vector<int32_t>& gruppi = {});

    /// The smallest position among the boxes that the closed box [minX, maxX] x [minY, maxY]
    /// does not reject, leaving out the boxes of group `escluso`, for which prova(position, box)
    /// (the box as indexed, read beside the position instead of from the caller's records) is
    /// true; -1 when there is none. The rejection is maxX < MinX or minX > MaxX or maxY < MinY
    /// or minY > MaxY, so a box with a coordinate that is not a number is never rejected.
    /// prova may be called more than once for a box, never for a position above one already
    /// accepted. The query is in single precision (the boxes are), finite, with min <= max:
    /// widen a query in double with giu() and su().
    template <typename Prova>
    int32_t primo(float minX, float minY, float maxX, float maxY, int32_t escluso, Prova&& prova) const;

    /// A box that a query did not reject, with its position and group.
    struct Candidato {
        int32_t Posizione;
        Riquadro R;
    };

    /// Every box that the closed box [minX, maxX] x [minY, maxY] does not reject (the rejection
    /// of primo), leaving out group `escluso`, once each, by ascending position, into `fuori`
    /// (cleared first). Several queries whose boxes lie inside this one each get primo's answer
    /// by testing these candidates in order with their own box: one walk of the cells instead
    /// of one per query.
    void candidati(float minX, float minY, float maxX, float maxY, int32_t escluso, std::vector<Candidato>& fuori) const;
    /// The same candidates, in an array of the calling thread that the next call on it reuses.
    std::span<const Candidato> candidati(float minX, float minY, float maxX, float maxY, int32_t escluso) const;

    /// A float at or below / at or above v (|v| below the float range): the nearest one, moved
    /// by at least one step when it fell on the wrong side.
    static float giu(double v)
    {
        const float f = static_cast<float>(v);
        return double(f) > v ? f - (std::fabs(f) * 0x1p-23f + std::numeric_limits<float>::denorm_min()) : f;
    }
    static float su(double v)
    {
        const float f = static_cast<float>(v);
        return double(f) < v ? f + (std::fabs(f) * 0x1p-23f + std::numeric_limits<float>::denorm_min()) : f;
    }

    static constexpr int32_t NessunGruppo = INT32_MIN;

private:
    // Boxes are kept in the cells, so that the rejection never touches the records.
    struct Elemento {
        int32_t Posizione;
        int32_t Gruppo;
        Riquadro R;
    };

    // Monotone in the coordinate, so boxes that meet always share a cell; truncation is the
    // floor above 0. Finite coordinates only.
    int cellaX(double x) const
    {
        return static_cast<int>(std::min(std::max((x - mOrigineX) * mInverso, 0.0), mUltimaX));
    }
    int cellaY(double y) const
    {
        return static_cast<int>(std::min(std::max((y - mOrigineY) * mInverso, 0.0), mUltimaY));
    }

    // Every element of the cells the box covers, then every element checked by all queries.
    template <typename F>
    void perElementi(float minX, float minY, float maxX, float maxY, F&& f) const
    {
        const int x0 = cellaX(minX), x1 = cellaX(maxX), y0 = cellaY(minY), y1 = cellaY(maxY);
        // The cells of a row are consecutive, and so are their elements.
        for (int y = y0; y <= y1; ++y) {
            const size_t riga = size_t(y) * size_t(mNx);
            const Elemento* fine = mElementi.data() + mInizi[riga + size_t(x1) + 1];
            for (const Elemento* e = mElementi.data() + mInizi[riga + size_t(x0)]; e != fine; ++e) f(*e);
        }
        for (const Elemento& e : mSempre) f(e);
    }

    double mOrigineX = 0, mOrigineY = 0, mInverso = 1;
    int mNx = 1, mNy = 1;
    double mUltimaX = 0, mUltimaY = 0;  // mNx - 1, mNy - 1
    std::vector<int32_t> mInizi{0, 0};  // per cell, where its elements start in mElementi
    std::vector<Elemento> mElementi;
    std::vector<Elemento> mSempre;      // checked by every query
};

template <typename Prova>
int32_t GrigliaRiquadri::primo(float minX, float minY, float maxX, float maxY, int32_t escluso,
                               Prova&& prova) const
{
    int32_t migliore = INT32_MAX;
    auto esamina = [&](const Elemento& e) {
        if (e.Posizione >= migliore) return;
        if (maxX < e.R.MinX || minX > e.R.MaxX || maxY < e.R.MinY || minY > e.R.MaxY) return;
        if (e.Gruppo == escluso && escluso != NessunGruppo) return;
        if (prova(e.Posizione, e.R)) migliore = e.Posizione;
    };
    perElementi(minX, minY, maxX, maxY, esamina);
    return migliore == INT32_MAX ? -1 : migliore;
}

inline std::span<const GrigliaRiquadri::Candidato> GrigliaRiquadri::candidati(float minX, float minY, float maxX,
                                                                             float maxY, int32_t escluso) const
{
    // A walk meets each element at most once, so the worst case is every element: a scratch
    // array that large lets each element be written, then kept or overwritten, without a
    // branch on the rejection (which the traffic makes unpredictable).
    thread_local std::vector<Candidato> scorta;
    const size_t massimo = mElementi.size() + mSempre.size();
    if (scorta.size() < massimo) scorta.resize(massimo);
    Candidato* uscita = scorta.data();
    size_t n = 0;
    const bool escludi = escluso != NessunGruppo;
    auto esamina = [minX, minY, maxX, maxY, escluso, escludi, uscita, &n](const Elemento& e) {
        const bool tenuto = !(maxX < e.R.MinX) & !(minX > e.R.MaxX) & !(maxY < e.R.MinY) & !(minY > e.R.MaxY)
            & !(escludi & (e.Gruppo == escluso));
        uscita[n] = {e.Posizione, e.R};
        n += size_t(tenuto);
    };
    perElementi(minX, minY, maxX, maxY, esamina);
    // A box spanning several cells is met once per cell; there are seldom more than a few.
    auto prima = [](const Candidato& a, const Candidato& b) { return a.Posizione < b.Posizione; };
    if (n > 16) {
        std::sort(uscita, uscita + n, prima);
    } else {
        for (size_t a = 1; a < n; ++a)
            for (size_t b = a; b > 0 && prima(uscita[b], uscita[b - 1]); --b) std::swap(uscita[b], uscita[b - 1]);
    }
    size_t unici = 0;
    for (size_t a = 0; a < n; ++a)
        if (unici == 0 || uscita[a].Posizione != uscita[unici - 1].Posizione) uscita[unici++] = uscita[a];
    return {uscita, unici};
}

inline void GrigliaRiquadri::candidati(float minX, float minY, float maxX, float maxY, int32_t escluso,
                                       std::vector<Candidato>& fuori) const
{
    const std::span<const Candidato> trovati = candidati(minX, minY, maxX, maxY, escluso);
    fuori.assign(trovati.begin(), trovati.end());
}

/// The footprint boxes of every instant of a dataset, each instant indexed on first use.
/// Lookups may come from several threads at once. Placeholders (negative Identificativo) are
/// left out, since they are never collision partners; the group of a box is its Identificativo. The instants must outlive the index and
/// stay unchanged; build a new index after a load.
class IndiceIstanti {
public:
    explicit IndiceIstanti(const ListeIstanti& istanti);

    const ListeIstanti& istanti() const { return mIstanti; }
    /// The grid of instant k (0 <= k < number of instants), built on first use.
    const GrigliaRiquadri& griglia(int k) const
    {
        assicura(k);
        return mGriglie[size_t(k)];
    }
    /// The position of the key of entry j of instant k in instant k - indietro, for indietro 1
    /// or 2 (k >= indietro), or -1: the answer of ListaIstante::indexOf (whole text, ASCII
    /// letter case ignored, first match), found for the whole instant at once on first use: the
    /// walk asks it for every entry.
    int precedente(int k, int j, int indietro) const
    {
        assicuraPrecedenti(k);
        return mPrecedenti[size_t(k)][2 * size_t(j) + size_t(indietro - 1)];
    }
    /// Builds every grid now, so that later lookups only read.
    void preparaIndici() const;
    /// Hands back what instant k's lookups hold. Only while no lookup runs; a later lookup of
    /// instant k builds it again. The walk frees the instants it has left behind, so that the
    /// next ones reuse that memory instead of fresh pages.
    void libera(int k) const;
    /// Builds instant k's grid and its keys' earlier positions now, unless built already.
    void prepara(int k) const
    {
        assicura(k);
        assicuraPrecedenti(k);
    }

private:
    // Per instant: (hash of the key folded to lower case, position), sorted.
    struct Chiave {
        uint32_t Hash;
        int32_t Posizione;
        bool operator<(const Chiave& o) const { return Hash != o.Hash ? Hash < o.Hash : Posizione < o.Posizione; }
    };

    void costruisci(int k) const;
    void assicura(int k) const
    {
        if (!mPronte[size_t(k)].load(std::memory_order_acquire)) costruisciUnaVolta(k);
    }
    void assicuraPrecedenti(int k) const
    {
        if (!mPrecedentiPronti[size_t(k)].load(std::memory_order_acquire)) costruisciPrecedentiUnaVolta(k);
    }
    void costruisciUnaVolta(int k) const;
    void costruisciPrecedentiUnaVolta(int k) const;
    void costruisciPrecedenti(int k) const;

    const ListeIstanti& mIstanti;
    mutable std::vector<GrigliaRiquadri> mGriglie;
    mutable std::vector<std::vector<Chiave>> mChiavi;
    // Builds of different instants go on at once; one instant is built once at a time.
    static constexpr size_t kStrisce = 64;
    mutable std::array<std::mutex, kStrisce> mCostruzioni;
    mutable std::array<std::mutex, kStrisce> mCostruzioniPrecedenti;
    // Set once an instant is built, so that later lookups skip the lock; cleared when it is freed.
    std::unique_ptr<std::atomic<bool>[]> mPronte;
    // Per instant, per entry: its key's position one and two instants back (-1 when absent or
    // when there is no such instant).
    mutable std::vector<std::vector<int32_t>> mPrecedenti;
    std::unique_ptr<std::atomic<bool>[]> mPrecedentiPronti;
};

/// The outlines of the obstacles, indexed at construction. The boxes are taken from the
/// corners (the stored box of an obstacle is not relied on). Read-only afterwards.
class IndiceOstacoli {
public:
    explicit IndiceOstacoli(const std::vector<Ostacolo>& ostacoli);

    const std::vector<Ostacolo>& ostacoli() const { return mOstacoli; }
    const GrigliaRiquadri& griglia() const { return mGriglia; }

private:
    const std::vector<Ostacolo>& mOstacoli;
    GrigliaRiquadri mGriglia;
};
