#pragma once

#include "model/Istanti.h"
#include "model/Rete.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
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

    /// Appends to out, ascending and without repeats, the positions of exactly the boxes that
    /// the closed box [minX, maxX] x [minY, maxY] does not reject, the rejection being
    /// maxX < MinX or minX > MaxX or maxY < MinY or minY > MaxY (so a box with a coordinate
    /// that is not a number is never rejected), leaving out the boxes of group `escluso`.
    /// The query box must be finite with min <= max.
    void candidati(double minX, double minY, double maxX, double maxY, std::vector<int32_t>& out,
                   int32_t escluso = NessunGruppo) const;

    /// The smallest position among the boxes that candidati() would list for which
    /// prova(position) is true, or -1; prova is called only for such boxes, never for a
    /// position above one already accepted. The same answer as testing candidati()'s list in
    /// order and taking the first success, without building the list.
    template <typename Prova>
    int32_t primo(double minX, double minY, double maxX, double maxY, int32_t escluso, Prova&& prova) const;

    static constexpr int32_t NessunGruppo = INT32_MIN;

private:
    // Boxes are kept in the cells, so that the rejection never touches the records.
    struct Elemento {
        int32_t Posizione;
        int32_t Gruppo;
        Riquadro R;
    };

    static bool respinto(const Elemento& e, double minX, double minY, double maxX, double maxY, int32_t escluso)
    {
        return maxX < e.R.MinX || minX > e.R.MaxX || maxY < e.R.MinY || minY > e.R.MaxY
            || (e.Gruppo == escluso && escluso != NessunGruppo);
    }

    // Monotone in the coordinate, so boxes that meet always share a cell; truncation is the
    // floor above 0.
    int cellaX(double x) const
    {
        const double c = (x - mOrigineX) * mInverso;
        if (!(c > 0)) return 0;
        if (c >= double(mNx - 1)) return mNx - 1;
        return static_cast<int>(c);
    }
    int cellaY(double y) const
    {
        const double c = (y - mOrigineY) * mInverso;
        if (!(c > 0)) return 0;
        if (c >= double(mNy - 1)) return mNy - 1;
        return static_cast<int>(c);
    }

    double mOrigineX = 0, mOrigineY = 0, mInverso = 1;
    int mNx = 1, mNy = 1;
    std::vector<int32_t> mInizi{0, 0};  // per cell, where its elements start in mElementi
    std::vector<Elemento> mElementi;
    std::vector<Elemento> mSempre;      // checked by every query
};

template <typename Prova>
int32_t GrigliaRiquadri::primo(double minX, double minY, double maxX, double maxY, int32_t escluso,
                               Prova&& prova) const
{
    int32_t migliore = INT32_MAX;
    const int x0 = cellaX(minX), x1 = cellaX(maxX), y0 = cellaY(minY), y1 = cellaY(maxY);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const size_t c = size_t(y) * size_t(mNx) + size_t(x);
            // Positions ascend within a cell: past the best so far nothing can win.
            for (int32_t p = mInizi[c], fine = mInizi[c + 1]; p < fine; ++p) {
                const Elemento& e = mElementi[size_t(p)];
                if (e.Posizione >= migliore) break;
                if (respinto(e, minX, minY, maxX, maxY, escluso)) continue;
                if (prova(e.Posizione)) {
                    migliore = e.Posizione;
                    break;
                }
            }
        }
    for (const Elemento& e : mSempre) {
        if (e.Posizione >= migliore) break;
        if (!respinto(e, minX, minY, maxX, maxY, escluso) && prova(e.Posizione)) migliore = e.Posizione;
    }
    return migliore == INT32_MAX ? -1 : migliore;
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
    const GrigliaRiquadri& griglia(int k) const;
    /// The position of a key text in instant k, or -1: the answer of ListaIstante::indexOf
    /// (whole text, ASCII letter case ignored, first match) without scanning the list.
    int posizione(int k, std::string_view chiave) const;
    /// Builds every grid now, so that later lookups only read.
    void preparaIndici() const;

private:
    // Per instant: (hash of the key folded to lower case, position), sorted.
    struct Chiave {
        uint32_t Hash;
        int32_t Posizione;
        bool operator<(const Chiave& o) const { return Hash != o.Hash ? Hash < o.Hash : Posizione < o.Posizione; }
    };

    void costruisci(int k) const;
    void assicura(int k) const;

    const ListeIstanti& mIstanti;
    mutable std::vector<GrigliaRiquadri> mGriglie;
    mutable std::vector<std::vector<Chiave>> mChiavi;
    std::unique_ptr<std::once_flag[]> mCostruite;
    // Set once an instant is built, so that later lookups skip the once-flag's call.
    std::unique_ptr<std::atomic<bool>[]> mPronte;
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
