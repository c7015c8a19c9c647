/*
 * Takes the collision-area grid through its life: rebuilt from a cell size and two extents, filled
 * one collision at a time, then divided. A rebuild has to come first, because it sizes the flat
 * per-cell arrays that placement adds to and division scales in place. Bad sizes make the rebuild
 * throw CommandError, while a bad kind at placement only appends lines to the console vector. Many
 * sums are compared exactly, since their inputs are exact in binary.
 */
#include "engine/GrigliaAree.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Fixes what the callers do not vary: speed change 50, 0.25 dead and 0.5 injured per collision.
void place(Griglia& g, std::vector<std::string>& console, float x, float y, double e, int kind = 0)
{
    PosizionaCollisioneSullaGriglia(g, console, PuntoF{x, y}, e, kind, 50, 0.25f, 0.5f);
}

// Sums one kind over the whole grid, so a collision counted twice or put in a wrong cell cannot go
// unnoticed beside the check of the expected cell.
int total(const Griglia& g, int kind)
{
    int n = 0;
    for (int y = 0; y < g.righe(); ++y)
        for (int x = 0; x < g.colonne(); ++x) n += g.numero(y, x, kind);
    return n;
}
} // namespace

TEST(GrigliaAree, RebuildSizesFromTheExtents)
{
    Griglia g;
    ricostruisciGriglia(g, 5, 112, 60, NumberFormat::Point);
    // 112 / 5 = 22.4 gives 23 and 60 / 5 = 12 gives 13: the whole part plus one, even for an exact
    // multiple. The arrays then have one more row and column than these counts.
    EXPECT_EQ(g.NumCelleX, 23);
    EXPECT_EQ(g.NumCelleY, 13);
    EXPECT_EQ(g.righe(), 14);
    EXPECT_EQ(g.colonne(), 24);
    // Rows by columns by the four kinds 0 to 3, in one flat array of 1344 entries.
    EXPECT_EQ(g.GrigliaEnergia.size(), 14u * 24u * 4u);
    EXPECT_EQ(g.EnergiaMax.size(), g.GrigliaNumero.size());

    EXPECT_THROW(ricostruisciGriglia(g, 0, 112, 60, NumberFormat::Point), CommandError);
    // A billion cells along each axis: the size must be refused before any array is allocated for
    // it.
    EXPECT_THROW(ricostruisciGriglia(g, 0.0001, 100000, 100000, NumberFormat::Point), CommandError);
}

// Every run starts from an empty grid: a rebuild of the same size (taken zeroed, never cleared
// cell by cell), a smaller and a large one keep nothing of the run before.
TEST(GrigliaAree, ARebuiltGridKeepsNothingOfTheLastRun)
{
    Griglia g;
    std::vector<std::string> console;
    for (double estensione : {40.0, 40.0, 20.0, 6000.0, 6000.0}) {
        ricostruisciGriglia(g, 5, estensione, estensione, NumberFormat::Point);
        EXPECT_EQ(total(g, 0), 0) << estensione;
        EXPECT_EQ(std::count(g.GrigliaEnergia.begin(), g.GrigliaEnergia.end(), 0.0), ptrdiff_t(g.GrigliaEnergia.size()));
        EXPECT_EQ(std::count(g.SommaDeltaVGrezza.begin(), g.SommaDeltaVGrezza.end(), 0.0),
                  ptrdiff_t(g.SommaDeltaVGrezza.size()));
        // Leaves values along the diagonal for the next round's zero checks to find if the rebuild
        // kept them.
        for (float p = 1; p < estensione; p += 7) place(g, console, p, p, 100);
        EXPECT_GT(total(g, 0), 0);
    }
    EXPECT_TRUE(console.empty());
}

TEST(GrigliaAree, PlacementByLowerInclusiveBounds)
{
    struct Case {
        float x, y;
        int column, row;  // -1: not placed
    };
    // Column c covers 5c up to but not including 5(c + 1), so 10.0 falls in column 2 and 9.9999 in
    // column 1. The 24 columns reach 120, past the extent of 112, so 119.9 still counts and 120.0
    // does not.
    const Case cases[] = {
        {12.5f, 7.0f, 2, 1}, {10.0f, 5.0f, 2, 1}, {9.9999f, 5.0f, 1, 1}, {-0.5f, 3.0f, -1, -1},
        {0, 0, 0, 0},        {119.9f, 69.9f, 23, 13}, {120.0f, 3.0f, -1, -1}, {3.0f, 70.0f, -1, -1},
    };
    for (const Case& c : cases) {
        Griglia g;
        std::vector<std::string> console;
        ricostruisciGriglia(g, 5, 112, 60, NumberFormat::Point);
        place(g, console, c.x, c.y, 1000);
        // A point outside the grid is dropped silently; it is not an error.
        EXPECT_TRUE(console.empty());
        if (c.column < 0) {
            EXPECT_EQ(total(g, 0), 0) << c.x << ", " << c.y;
            continue;
        }
        EXPECT_EQ(total(g, 0), 1) << c.x << ", " << c.y;
        EXPECT_EQ(g.numero(c.row, c.column, 0), 1) << c.x << ", " << c.y;
        EXPECT_EQ(g.energia(c.row, c.column, 0), 1000) << c.x << ", " << c.y;
    }
}

TEST(GrigliaAree, SingleBoundsDecideWhereTheQuotientDisagrees)
{
    // The bound of cell 7 is float(7 * 0.1) = 0.69999999f; that point divided by 0.1 gives
    // 6.9999999, but the bound comparison puts it into cell 7.
    Griglia g;
    std::vector<std::string> console;
    ricostruisciGriglia(g, 0.1, 1, 1, NumberFormat::Point);
    place(g, console, static_cast<float>(7 * 0.1), 0.0f, 1);
    EXPECT_EQ(g.numero(0, 7, 0), 1);
    EXPECT_EQ(total(g, 0), 1);
}

TEST(GrigliaAree, KindsAndExtrasAreKeptPerCell)
{
    Griglia g;
    std::vector<std::string> console;
    ricostruisciGriglia(g, 5, 20, 20, NumberFormat::Point);
    PosizionaCollisioneSullaGriglia(g, console, {1, 1}, 100, 3, 40, 0.125f, 0.5f);
    PosizionaCollisioneSullaGriglia(g, console, {2, 2}, 300, 3, 20, 0.25f, 0.25f);
    PosizionaCollisioneSullaGriglia(g, console, {2, 2}, 50, 1, 10, 0, 0);
    // One flat index addresses the same cell and kind in all the arrays.
    const size_t k = g.indice(0, 0, 3);
    EXPECT_EQ(g.GrigliaNumero[k], 2);
    EXPECT_EQ(g.GrigliaEnergia[k], 400);
    // The maximum of 100 and 300, where the energy above is their sum.
    EXPECT_EQ(g.EnergiaMax[k], 300);
    EXPECT_EQ(g.SommaDeltaV[k], 60);
    EXPECT_EQ(g.SommaMorti[k], 0.375);
    EXPECT_EQ(g.SommaFeriti[k], 0.75);
    EXPECT_EQ(g.NumeroGrezzo[k], 2);
    EXPECT_EQ(g.EnergiaGrezza[k], 400);
    EXPECT_EQ(g.numero(0, 0, 1), 1);
    EXPECT_EQ(g.energia(0, 0, 1), 50);
}

TEST(GrigliaAree, DivisionRoundsCountsHalfToEven)
{
    struct Case {
        int count, F, expected;
    };
    // Halves go to the even neighbour: 7 / 2 = 3.5 gives 4, but 5 / 2 = 2.5 gives 2 and 1 / 2
    // gives 0.
    const Case cases[] = {{7, 2, 4}, {5, 2, 2}, {3, 2, 2}, {1, 2, 0}, {10, 3, 3}, {6, 1, 6}};
    for (const Case& c : cases) {
        Griglia g;
        std::vector<std::string> console;
        ricostruisciGriglia(g, 5, 10, 10, NumberFormat::Point);
        for (int k = 0; k < c.count; ++k) PosizionaCollisioneSullaGriglia(g, console, {1, 1}, 100, 0, 30, 0.5f, 0.25f);
        dividiGriglia(g, c.F);
        const size_t k = g.indice(0, 0, 0);
        EXPECT_EQ(g.GrigliaNumero[k], c.expected) << c.count << "/" << c.F;
        // The sums are divided without rounding, so one collision divided by 2 leaves a count of 0
        // beside an energy of 50.
        EXPECT_DOUBLE_EQ(g.GrigliaEnergia[k], 100.0 * c.count / c.F);
        EXPECT_DOUBLE_EQ(g.SommaDeltaV[k], 30.0 * c.count / c.F);
        EXPECT_DOUBLE_EQ(g.SommaMorti[k], 0.5 * c.count / c.F);
        EXPECT_DOUBLE_EQ(g.SommaFeriti[k], 0.25 * c.count / c.F);
        // The largest energy and the raw values are never divided.
        EXPECT_EQ(g.EnergiaMax[k], 100);
        EXPECT_EQ(g.NumeroGrezzo[k], c.count);
        EXPECT_EQ(g.EnergiaGrezza[k], 100.0 * c.count);
        // The mean speed change of a pooled cell needs the undivided sum.
        ASSERT_EQ(g.SommaDeltaVGrezza.size(), g.SommaDeltaV.size());
        EXPECT_EQ(g.SommaDeltaVGrezza[k], 30.0 * c.count);
    }
}

TEST(GrigliaAree, ErrorsAreLoggedAndTheRunGoesOn)
{
    Griglia g;
    std::vector<std::string> console;
    ricostruisciGriglia(g, 5, 10, 10, NumberFormat::Point);
    // Kind 4 is one past the last valid kind. The call must return normally and leave two lines.
    PosizionaCollisioneSullaGriglia(g, console, {1, 1}, 100, 4, 0, 0, 0);
    ASSERT_EQ(console.size(), 2u);
    EXPECT_EQ(console[0], "ERRORE: PosizionaCollisioneSullaGriglia");
}
