#include "model/Geometria.h"

#include <gtest/gtest.h>

#include <vector>
#include <string>
#include <cmath>

TEST(Geometria, CalcolaRettangoloAtHeadingZero)
{
    // Side a along the heading, side b towards heading - 90, at every quarter turn.
    struct Caso {
        double theta;
        float atteso[3][2];
    };
    const Caso casi[] = {
        {0, {{14, 10}, {14, 8}, {10, 8}}},
        {90, {{10, 14}, {12, 14}, {12, 10}}},
        {180, {{6, 10}, {6, 12}, {10, 12}}},
        {270, {{10, 6}, {8, 6}, {8, 10}}},
    };
    for (const Caso& caso : casi) {
        const auto c = CalcolaRettangolo(PuntoF{10, 10}, caso.theta, 4, 2);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(c[k].X, caso.atteso[k][0], 1e-5) << caso.theta << "/" << k;
            EXPECT_NEAR(c[k].Y, caso.atteso[k][1], 1e-5) << caso.theta << "/" << k;
        }
    }
}

TEST(Geometria, CalcolaRettangoloIsARectangleAndTheOverloadsAgree)
{
    for (double theta : {0.0, 17.5, 123.0, 251.25, 359.9}) {
        const PuntoF c0{3.5f, 7.25f};
        const auto c = CalcolaRettangolo(c0, theta, 4.5, 1.8);
        // The trigonometry computed beforehand gives the same floats.
        const auto d = CalcolaRettangolo(c0, calcolaDirezioneRettangolo(theta), 4.5, 1.8);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(c[k].X, d[k].X) << theta;
            EXPECT_EQ(c[k].Y, d[k].Y) << theta;
        }
        // Sides of length a and b at a right angle; the far corner closes the rectangle.
        const double ax = c[0].X - c0.X, ay = c[0].Y - c0.Y;
        const double bx = c[2].X - c0.X, by = c[2].Y - c0.Y;
        EXPECT_NEAR(std::hypot(ax, ay), 4.5, 1e-5) << theta;
        EXPECT_NEAR(std::hypot(bx, by), 1.8, 1e-5) << theta;
        EXPECT_NEAR(ax * bx + ay * by, 0, 1e-4) << theta;
        EXPECT_NEAR(c[1].X, c0.X + ax + bx, 1e-5) << theta;
        EXPECT_NEAR(c[1].Y, c0.Y + ay + by, 1e-5) << theta;
        // b is a turned by -90 degrees, never by +90: the sign of their cross product.
        EXPECT_LT(ax * by - ay * bx, 0) << theta;
    }
}

TEST(CalcolaAngoloDirezione, DirectionsInDegrees)
{
    struct Case {
        double dx, dy, gradi;
    };
    const Case cases[] = {{1, 0, 0},    {0, 0, 0},     {-1, 0, 180},  {0, 1, 90},  {0, -1, 270},
                          {1, 1, 45},   {-1, 1, 135},  {-1, -1, 225}, {1, -1, 315}, {2, 0.5, 14.036243467926479}};
    for (const Case& c : cases)
        EXPECT_NEAR(CalcolaAngoloDirezione(3, 4, 3 + c.dx, 4 + c.dy), c.gradi, 1e-12) << c.dx << ", " << c.dy;
    EXPECT_EQ(CalcolaAngoloDirezione(0, 0, 0, -1), 270.0);
}

TEST(CalcolaScostamentoCoordinate, PerpendicularOffsetOfLengthH)
{
    const double h = 0.9;
    const double direzioni[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {3, 4}, {-3, 4}, {-3, -4}, {3, -4}, {0.1, 7}};
    for (const auto& d : direzioni) {
        std::vector<std::string> console;
        double dx = 0, dy = 0;
        CalcolaScostamentoCoordinate(1, 2, 1 + d[0], 2 + d[1], h, dx, dy,
                                     [&](const std::string& l) { console.push_back(l); });
        const double norma = std::hypot(d[0], d[1]);
        EXPECT_NEAR(dx, -h * d[1] / norma, 1e-12) << d[0] << ", " << d[1];
        EXPECT_NEAR(dy, h * d[0] / norma, 1e-12) << d[0] << ", " << d[1];
        EXPECT_TRUE(console.empty());
    }
    double dx = 0, dy = 0;
    CalcolaScostamentoCoordinate(5, 5, 5, 5, h, dx, dy, nullptr);  // coincident points
    EXPECT_EQ(dx, h);
    EXPECT_EQ(dy, 0);
}

TEST(CalcolaScostamentoCoordinate, ArithmeticFailureWritesAConsoleLine)
{
    std::vector<std::string> console;
    double dx = 0, dy = 0;
    // The slope underflows to 0, so its square cannot divide.
    CalcolaScostamentoCoordinate(0, 0, 1e300, 1e-300, 1, dx, dy, [&](const std::string& l) { console.push_back(l); });
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0], "ERRORE CalcolaScostamentoCoordinate():Floating point division by zero");
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST(CalcolaScostamentoCoordinate, WorkedFootprintAtZeroDegrees)
{
    // A 4 x 2 vehicle heading 0 with its rear at (10, 50).
    const double angolo = CalcolaAngoloDirezione(10, 50, 14, 50);
    EXPECT_EQ(angolo, 0);
    double dx = 0, dy = 0;
    CalcolaScostamentoCoordinate(10, 50, 14, 50, 1, dx, dy, nullptr);
    const PuntoF tl{float(10 + dx), float(50 + dy)};
    const auto altri = CalcolaRettangolo(tl, angolo, 4, 2);
    EXPECT_FLOAT_EQ(tl.X, 10);
    EXPECT_FLOAT_EQ(tl.Y, 51);
    EXPECT_FLOAT_EQ(altri[0].X, 14);
    EXPECT_FLOAT_EQ(altri[0].Y, 51);
    EXPECT_FLOAT_EQ(altri[1].X, 14);
    EXPECT_FLOAT_EQ(altri[1].Y, 49);
    EXPECT_FLOAT_EQ(altri[2].X, 10);
    EXPECT_FLOAT_EQ(altri[2].Y, 49);
}
