#pragma once

#include "model/Istanti.h"
#include "model/Rete.h"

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

    static constexpr int32_t NessunGruppo = INT32_MIN;

private:
    // Boxes are kept in the cells, so that the rejection never touches the records.
    struct Elemento {
        int32_t Posizione;
        int32_t Gruppo;
        Riquadro R;
    };

    int cellaX(double x) const;
    int cellaY(double y) const;

    double mOrigineX = 0, mOrigineY = 0, mInverso = 1;
    int mNx = 1, mNy = 1;
    std::vector<int32_t> mInizi{0, 0};  // per cell, where its elements start in mElementi
    std::vector<Elemento> mElementi;
    std::vector<Elemento> mSempre;      // checked by every query
};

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

    const ListeIstanti& mIstanti;
    mutable std::vector<GrigliaRiquadri> mGriglie;
    mutable std::vector<std::vector<Chiave>> mChiavi;
    std::unique_ptr<std::once_flag[]> mCostruite;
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
