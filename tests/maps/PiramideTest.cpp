#include "maps/Piramide.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// The walk up in steps of 0.0001 px that the bisection replaces.
BandaPiramide bandaAPassi(const GeometriaPiramide& g, double y, double xl, double xr, double area)
{
    BandaPiramide b;
    double y1 = y;
    for (long long k = 1; k <= 100000001; ++k) {
        y1 = y1 - 0.0001;
        const double xl1 = (y1 - g.B) * g.kL + g.L;
        const double xr1 = (y1 - g.B) * g.kR + g.R;
        const double a = (y - y1) * ((xr1 - xl1) + (xr - xl)) * 0.5;
        b = {y1, xl1, xr1, k, a};
        if (area - 0.1 <= a && a <= area + 0.1) break;
    }
    return b;
}

QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }

} // namespace

TEST(Piramide, BisectionFindsTheBandOfTheStepwiseSearch)
{
    const struct { int w, h; } sizes[] = {{200, 150}, {123, 301}};
    const std::vector<std::vector<double>> shares = {
        {60, 20, 0, 0, 0}, {10, 10, 10, 10, 10, 10, 10}, {0.001, 99.998}, {33.333, 33.333}};
    for (const auto& sz : sizes) {
        const GeometriaPiramide g(sz.w, sz.h);
        for (const auto& p : shares) {
            double y = g.B, xl = g.L, xr = g.R;
            for (double share : p) {
                const double area = share * g.Area * 0.01;
                const BandaPiramide atteso = bandaAPassi(g, y, xl, xr, area);
                const BandaPiramide b = cercaBanda(g, y, xl, xr, area);
                EXPECT_LE(std::abs(b.passi - atteso.passi), 1) << share;
                EXPECT_NEAR(b.y1, atteso.y1, 1e-3);
                EXPECT_NEAR(b.xl1, atteso.xl1, 1e-3);
                EXPECT_NEAR(b.xr1, atteso.xr1, 1e-3);
                EXPECT_NEAR(b.area, area, 0.1 + 1e-9);
                y = b.y1, xl = b.xl1, xr = b.xr1;
            }
        }
    }
}

TEST(Piramide, EmptyClassIsABandOneStepHigh)
{
    const GeometriaPiramide g(300, 200);
    const BandaPiramide b = cercaBanda(g, g.B, g.L, g.R, 0);
    EXPECT_EQ(b.passi, 1);
    EXPECT_NEAR(g.B - b.y1, 0.0001, 1e-12);
}

TEST(Piramide, UnreachableTargetEndsAtTheApex)
{
    const GeometriaPiramide g(300, 200);
    const BandaPiramide b = cercaBanda(g, g.B, g.L, g.R, g.Area * 1.5);
    EXPECT_NEAR(b.y1, g.T, 1e-3);
    EXPECT_NEAR(b.xl1, g.Xc, 1e-2);
    EXPECT_NEAR(b.xr1, g.Xc, 1e-2);
}

TEST(Piramide, BandsAreColouredByRowAndTheTopIsRed)
{
    QImage img;
    // Seven bands of 10 % each and a top of 30 %.
    disegnaPiramide(img, 400, 420, {10, 10, 10, 10, 10, 10, 10});
    ASSERT_EQ(img.size(), QSize(400, 420));
    EXPECT_EQ(img.pixel(0, 0), rgb(255, 255, 255));
    const GeometriaPiramide g(400, 420);
    const QRgb attesi[] = {rgb(0, 128, 0),   rgb(128, 128, 0), rgb(191, 255, 0),   rgb(255, 255, 0),
                           rgb(255, 128, 0), rgb(128, 128, 128), rgb(128, 128, 128), rgb(255, 0, 0)};
    // The middle of each band along the axis: the area above height h is A (1 - h/H)^2.
    const double alto = g.B - g.T;
    double sotto = 0;
    for (int r = 0; r < 8; ++r) {
        const double quota = r < 7 ? 0.10 : 0.30;
        const double meta = sotto + quota / 2;
        const double y = g.T + alto * std::sqrt(1 - meta);
        EXPECT_EQ(img.pixel(int(g.Xc), int(std::lround(y))), attesi[r]) << "row " << r;
        sotto += quota;
    }
}

TEST(Piramide, NoSharesDrawsOneRedTriangle)
{
    QImage img;
    disegnaPiramide(img, 100, 100, {});
    EXPECT_EQ(img.pixel(50, 78), rgb(255, 0, 0));
    EXPECT_EQ(img.pixel(50, 50), rgb(255, 0, 0));
    EXPECT_EQ(img.pixel(10, 78), rgb(255, 255, 255));
}

TEST(Piramide, ZeroShareBandIsAGreyLineAtTheBase)
{
    QImage img;
    disegnaPiramide(img, 200, 200, {0, 50});
    // The 0 % band is a single grey outline over the base; the olive band starts right above it.
    EXPECT_EQ(img.pixel(100, 180), rgb(128, 128, 128));
    EXPECT_EQ(img.pixel(100, 178), rgb(128, 128, 0));
}
