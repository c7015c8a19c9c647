#include "engine/Proiezione.h"
#include "model/Geometria.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

struct CasoSegmenti {
    const char* nome;
    PuntoF a, b, c, d;
    std::optional<PuntoF> punto;  // nullopt: no crossing
};

} // namespace

TEST(IntersecaSegmenti, CrossingsAndMisses)
{
    const CasoSegmenti casi[] = {
        {"diagonals cross", {0, 0}, {2, 2}, {0, 2}, {2, 0}, PuntoF{1, 1}},
        {"lines cross beyond an end", {0, 0}, {1, 1}, {3, 0}, {0, 3}, std::nullopt},
        {"vertical against horizontal", {123.456f, 70}, {123.456f, 80}, {100, 78.9f}, {130, 78.9f},
         PuntoF{123.456f, 78.9f}},
        {"horizontal against vertical", {100, 78.9f}, {130, 78.9f}, {123.456f, 70}, {123.456f, 80},
         PuntoF{123.456f, 78.9f}},
        {"end touching the other segment", {10, 10}, {12, 10}, {12, 9}, {12, 11}, PuntoF{12, 10}},
        {"a millionth short is within tolerance", {1, 0.000001f}, {1, 1}, {0, 0}, {2, 0}, PuntoF{1, 0}},
        {"a millimetre short is not", {1, 0.001f}, {1, 1}, {0, 0}, {2, 0}, std::nullopt},
        {"parallel edges 0.01 m apart", {0, 0}, {2, 0}, {0, 0.01f}, {2, 0.01f}, std::nullopt},
        {"parallel oblique edges", {0, 0}, {2, 1}, {0, 1}, {2, 2}, std::nullopt},
        // Collinear overlaps report the first end inside the other segment's box: A, B, C, D.
        {"overlapping horizontal edges", {0, 5}, {2, 5}, {1, 5}, {3, 5}, PuntoF{2, 5}},
        {"first segment inside the second", {1, 5}, {2, 5}, {0, 5}, {3, 5}, PuntoF{1, 5}},
        {"second segment inside the first", {0, 5}, {3, 5}, {1, 5}, {2, 5}, PuntoF{1, 5}},
        {"collinear edges meeting at one end", {0, 5}, {2, 5}, {2, 5}, {4, 5}, PuntoF{2, 5}},
        {"collinear edges apart", {0, 5}, {1, 5}, {2, 5}, {3, 5}, std::nullopt},
        {"overlapping vertical edges", {5, 0}, {5, 2}, {5, 1}, {5, 3}, PuntoF{5, 2}},
        // At X = 0 the intercepts of two vertical lines keep their Y and differ: parallel.
        {"vertical edges on the Y axis", {0, 0}, {0, 2}, {0, 1}, {0, 3}, std::nullopt},
    };
    for (const CasoSegmenti& c : casi) {
        PuntoF x{-7, -7};
        const bool trovato = IntersecaSegmenti(c.a, c.b, c.c, c.d, x);
        EXPECT_EQ(trovato, c.punto.has_value()) << c.nome;
        if (trovato && c.punto) {
            EXPECT_EQ(x.X, c.punto->X) << c.nome;
            EXPECT_EQ(x.Y, c.punto->Y) << c.nome;
        }
    }
}

TEST(IntersecaSegmenti, OverflowCountsAsNoCrossing)
{
    // Nearly parallel lines far out: the crossing X does not fit in single precision.
    PuntoF x;
    EXPECT_FALSE(IntersecaSegmenti({0, 0}, {1e38f, 1.0000001f}, {0, 1000}, {1e38f, 1001}, x));
}

TEST(CalcolaRetta, SlopeInterceptAndVertical)
{
    long double m, q;
    CalcolaRetta({1, 1}, {3, 2}, m, q);
    EXPECT_EQ(m, 0.5L);
    EXPECT_EQ(q, 0.5L);
    CalcolaRetta({1, 3}, {1, 7}, m, q);
    EXPECT_EQ(m, static_cast<long double>(1e100));
    EXPECT_EQ(q, 3.0L - static_cast<long double>(1e100));
    // The slope keeps extended precision: 1/3 is not rounded to double.
    CalcolaRetta({0, 0}, {3, 1}, m, q);
    EXPECT_EQ(m, 1.0L / 3.0L);
}

TEST(PuntoNelRiquadro, BoundsInclusiveEitherCornerOrder)
{
    struct Caso { PuntoF a, b, p; bool dentro; };
    const Caso casi[] = {
        {{0, 0}, {2, 1}, {2, 1}, true},   {{2, 1}, {0, 0}, {0, 0}, true},  {{2, 1}, {0, 0}, {1, 0.5f}, true},
        {{0, 0}, {2, 1}, {2.0001f, 1}, false}, {{0, 1}, {2, 0}, {1, -0.0001f}, false},
    };
    for (const Caso& c : casi) EXPECT_EQ(PuntoNelRiquadro(c.a, c.b, c.p), c.dentro) << c.p.X << " " << c.p.Y;
}

TEST(CalcolaRettangolo, CornersStoredInSinglePrecision)
{
    struct Caso { double theta; PuntoF c1, c2, c3; };
    const Caso casi[] = {
        {0, {14, 10}, {14, 8}, {10, 8}},
        {90, {10, 14}, {12, 14}, {12, 10}},
        {180, {6, 10}, {6, 12}, {10, 12}},
    };
    for (const Caso& c : casi) {
        const auto r = CalcolaRettangolo(PuntoF{10, 10}, c.theta, 4, 2);
        EXPECT_EQ(r[0].X, c.c1.X) << c.theta;
        EXPECT_EQ(r[0].Y, c.c1.Y) << c.theta;
        EXPECT_EQ(r[1].X, c.c2.X) << c.theta;
        EXPECT_EQ(r[1].Y, c.c2.Y) << c.theta;
        EXPECT_EQ(r[2].X, c.c3.X) << c.theta;
        EXPECT_EQ(r[2].Y, c.c3.Y) << c.theta;
    }
}

namespace {

PoligonoProiettato quadrato(float x0, float y0, float lato)
{
    PoligonoProiettato p;
    p.Spigoli = {PuntoF{x0, y0 + lato}, PuntoF{x0 + lato, y0 + lato}, PuntoF{x0 + lato, y0}, PuntoF{x0, y0}};
    calcolaRiquadroProiettato(p);
    return p;
}

Veicolo veicoloQuadrato(float x0, float y0, float lato)
{
    Veicolo v;
    v.Spigoli = quadrato(x0, y0, lato).Spigoli;
    calcolaRiquadro(v);
    return v;
}

} // namespace

TEST(PoligonoProiettato, BoxStartsFromMinusOneAndAMillion)
{
    PoligonoProiettato p = quadrato(10, 20, 2);
    EXPECT_EQ(p.Massimo.X, 12);
    EXPECT_EQ(p.Massimo.Y, 22);
    EXPECT_EQ(p.Minimo.X, 10);
    EXPECT_EQ(p.Minimo.Y, 20);
    // Wholly below -1: the largest values stay at the start value.
    p = quadrato(-10, -10, 2);
    EXPECT_EQ(p.Massimo.X, -1);
    EXPECT_EQ(p.Massimo.Y, -1);
    EXPECT_EQ(p.Minimo.X, -10);
    p = quadrato(2000000, 5, 2);
    EXPECT_EQ(p.Minimo.X, 1000000);
    EXPECT_EQ(p.Massimo.X, 2000002);
}

TEST(VerificaCollisioneVeicolo, BoxRejectionAndEdgeTests)
{
    struct Caso { const char* nome; Veicolo altro; bool collide; PuntoF punto; };
    const PoligonoProiettato P = quadrato(0, 0, 2);
    const Caso casi[] = {
        // P's largest X equals the other's smallest X: not rejected, the touching edges meet.
        {"boxes touching at one X", veicoloQuadrato(2, 0, 2), true, {2, 2}},
        {"boxes touching at one Y, shifted", veicoloQuadrato(1, 2, 2), true, {2, 2}},
        {"a millimetre apart", veicoloQuadrato(2.001f, 0, 2), false, {}},
        {"corners overlapping", veicoloQuadrato(1, 1, 2), true, {1, 2}},
        {"other wholly inside", veicoloQuadrato(0.5f, 0.5f, 1), false, {}},
        {"other wholly around", veicoloQuadrato(-1, -1, 4), false, {}},
    };
    for (const Caso& c : casi) {
        PuntoF punto{-7, -7};
        EXPECT_EQ(VerificaCollisioneVeicolo(c.altro, P, punto), c.collide) << c.nome;
        if (c.collide) {
            EXPECT_EQ(punto.X, c.punto.X) << c.nome;
            EXPECT_EQ(punto.Y, c.punto.Y) << c.nome;
        } else {
            EXPECT_EQ(punto.X, -7) << c.nome << ": the point is written only on success";
        }
    }
}

TEST(VerificaCollisioneVeicolo, BoxRejectionPrecedesEdgeTests)
{
    // Edges that would meet within the tolerance, but the boxes are strictly apart.
    PoligonoProiettato P = quadrato(0, 0, 2);
    Veicolo altro = veicoloQuadrato(2.000001f, 0, 2);
    PuntoF punto;
    EXPECT_TRUE(bordiSiIntersecano(P.Spigoli, altro.Spigoli, punto));
    EXPECT_FALSE(VerificaCollisioneVeicolo(altro, P, punto));
}

TEST(VerificaCollisioneOstacolo, NoBoxRejection)
{
    PoligonoProiettato P = quadrato(0, 0, 2);
    Ostacolo muro;
    muro.Spigoli = quadrato(2.000001f, 0, 2).Spigoli;  // box not computed: unused for obstacles
    PuntoF punto{-7, -7};
    EXPECT_TRUE(VerificaCollisioneOstacolo(muro, P, punto));
    EXPECT_NE(punto.X, -7);
    Ostacolo grande;
    grande.Spigoli = quadrato(-5, -5, 20).Spigoli;
    EXPECT_FALSE(VerificaCollisioneOstacolo(grande, P, punto)) << "a footprint inside an outline";
}
