#pragma once

#include "model/Istanti.h"
#include "model/Rete.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

/// A uniform grid over axis-aligned boxes that finds, for a query box, every box that can
/// meet it. Used to skip the footprints that cannot be hit; the candidates are then tested
/// exactly as a full scan would test them, so the first hit stays the same.
class GrigliaRiquadri {
public:
    struct Riquadro {
        float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    };

    /// Indexes the boxes; posizioni[b] is the position reported for box b and must ascend.
    /// A box that is not finite or has a minimum above its maximum is a candidate of every query.
    void costruisci(const std::vector<Riquadro>& riquadri, const std::vector<int32_t>& posizioni);

    /// Appends to out, ascending and without repeats, the positions of all boxes that meet the
    /// closed box [minX, maxX] x [minY, maxY] (and possibly a few more). The query box must be
    /// finite with min <= max.
    void candidati(double minX, double minY, double maxX, double maxY, std::vector<int32_t>& out) const;

    int celleX() const { return mNx; }
    int celleY() const { return mNy; }

private:
    int cellaX(double x) const;
    int cellaY(double y) const;

    double mOrigineX = 0, mOrigineY = 0, mInverso = 1;
    int mNx = 1, mNy = 1;
    std::vector<int32_t> mInizi{0, 0};  // per cell, where its positions start in mPosizioni
    std::vector<int32_t> mPosizioni;
    std::vector<int32_t> mSempre;       // positions returned by every query
};

/// The footprint boxes of every instant of a dataset, each instant indexed on first use.
/// Lookups may come from several threads at once. Placeholders (negative Identificativo) are
/// left out, since they are never collision partners. The instants must outlive the index and
/// stay unchanged; build a new index after a load.
class IndiceIstanti {
public:
    explicit IndiceIstanti(const ListeIstanti& istanti);

    const ListeIstanti& istanti() const { return mIstanti; }
    /// The grid of instant k (0 <= k < number of instants), built on first use.
    const GrigliaRiquadri& griglia(int k) const;
    /// Builds every grid now, so that later lookups only read.
    void preparaIndici() const;

private:
    const ListeIstanti& mIstanti;
    mutable std::vector<GrigliaRiquadri> mGriglie;
    std::unique_ptr<std::once_flag[]> mCostruite;
};

/// The outlines of the obstacles, indexed at construction. The boxes are taken from the
/// corners (the stored box of an obstacle is not relied on). Read-only afterwards.
class IndiceOstacoli {
public:
    explicit IndiceOstacoli(const std::vector<Ostacolo>& ostacoli);

    const std::vector<Ostacolo>& ostacoli() const { return mOstacoli; }
    const GrigliaRiquadri& griglia() const { return mGriglia; }
    /// Whether obstacle o's outline lies wholly outside the box [minX, maxX] x [minY, maxY];
    /// never for an outline with a corner that is not a number.
    bool lontano(int o, double minX, double minY, double maxX, double maxY) const
    {
        const GrigliaRiquadri::Riquadro& r = mRiquadri[size_t(o)];
        return r.MinX > maxX || r.MaxX < minX || r.MinY > maxY || r.MaxY < minY;
    }

private:
    const std::vector<Ostacolo>& mOstacoli;
    std::vector<GrigliaRiquadri::Riquadro> mRiquadri;
    GrigliaRiquadri mGriglia;
};
