#include "engine/Proiezione.h"
#include "model/Geometria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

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

namespace {

float scarto(float a, float b, float c, float d)
{
    // Gap between the ranges [min(a, b), max(a, b)] and [min(c, d), max(c, d)]; <= 0 if they meet.
    const double g1 = double(std::min(c, d)) - double(std::max(a, b));
    const double g2 = double(std::min(a, b)) - double(std::max(c, d));
    return float(std::max(g1, g2));
}

} // namespace

TEST(IntersecaSegmenti, ToleranceNeverJoinsEdgesMoreThanAFewMillimetresApart)
{
    // Near misses of every kind: ends short of the other edge by 0.1 um to 30 mm, nearly
    // vertical and nearly horizontal edges, far from the origin. The speed-ups rely on this bound.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1);
    int uniteDallaTolleranza = 0;
    for (int n = 0; n < 200000; ++n) {
        const double base = u(rng) < 0.5 ? 0 : 1000 * std::floor(u(rng) * 500);
        const double scala = std::pow(10.0, -7 + 5.5 * u(rng));
        auto coord = [&](double v) { return float(base + v); };
        PuntoF a{coord(u(rng) * 4), coord(u(rng) * 4)};
        PuntoF b{coord(u(rng) * 4), coord(u(rng) * 4)};
        if (u(rng) < 0.3) b.X = a.X + float(scala * (u(rng) - 0.5));  // nearly vertical
        if (u(rng) < 0.3) b.Y = a.Y + float(scala * (u(rng) - 0.5));  // nearly horizontal
        // c lies near b, d runs away from it.
        PuntoF c{b.X + float(scala * (u(rng) - 0.5)), b.Y + float(scala * (u(rng) - 0.5))};
        PuntoF d{coord(u(rng) * 4), coord(u(rng) * 4)};
        PuntoF x;
        if (!IntersecaSegmenti(a, b, c, d, x)) continue;
        const float gx = scarto(a.X, b.X, c.X, d.X), gy = scarto(a.Y, b.Y, c.Y, d.Y);
        ASSERT_LE(gx, 0.0064f) << n;
        ASSERT_LE(gy, 0.0064f) << n;
        if (gx > 0 || gy > 0) ++uniteDallaTolleranza;
    }
    EXPECT_GT(uniteDallaTolleranza, 100) << "the cases should reach the tolerance";
}

TEST(bordiSiIntersecanoRapido, FindsATinyEdgeTwoMillimetresAway)
{
    // An edge a tenth of a millimetre long lies 2 mm beside the square's right edge: the
    // products stay within the tolerance, so the full test finds a crossing; so must the fast one.
    const std::array<PuntoF, 4> p{PuntoF{0, 2}, PuntoF{2, 2}, PuntoF{2, 0}, PuntoF{0, 0}};
    const std::array<PuntoF, 4> q{PuntoF{2.002f, 0.5f}, PuntoF{2.0021f, 0.5001f}, PuntoF{5, 3}, PuntoF{5, 0.5f}};
    PuntoF a, b;
    ASSERT_TRUE(bordiSiIntersecano(p, q, a));
    ASSERT_TRUE(bordiSiIntersecanoRapido(p, q, b));
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    EXPECT_EQ(a.X, 2);
}

TEST(bordiSiIntersecanoRapido, SameAnswerAndPointAsTheFullEdgeTest)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    int trovati = 0;
    for (int n = 0; n < 100000; ++n) {
        auto quadrilatero = [&](double x0, double y0) {
            const double theta = u(rng) < 0.5 ? 90.0 * std::floor(u(rng) * 4) : u(rng) * 360;
            const PuntoF c0{float(x0), float(y0)};
            const auto c = CalcolaRettangolo(c0, theta, 1 + u(rng) * 5, 1 + u(rng) * 2);
            return std::array<PuntoF, 4>{c0, c[0], c[1], c[2]};
        };
        const double x = std::round(u(rng) * 20) / 2, y = std::round(u(rng) * 20) / 2;
        const double spinta = std::pow(10.0, -7 + 6 * u(rng)) * (u(rng) - 0.5);
        auto p = quadrilatero(x, y);
        auto q = quadrilatero(x + std::round(u(rng) * 8 - 4) / 2 + spinta, y + std::round(u(rng) * 8 - 4) / 2);
        if (n % 1000 == 0) q[2].Y = std::numeric_limits<float>::quiet_NaN();
        PuntoF a{-7, -7}, b{-7, -7};
        const bool pieno = bordiSiIntersecano(p, q, a);
        ASSERT_EQ(bordiSiIntersecanoRapido(p, q, b), pieno) << n;
        if (pieno) {
            ++trovati;
            ASSERT_EQ(a.X, b.X) << n;
            ASSERT_EQ(a.Y, b.Y) << n;
        }
    }
    EXPECT_GT(trovati, 10000);
}
