#include "maps/Pittura.h"

#include <gtest/gtest.h>

namespace {

// A 4 x 3 image whose every pixel has its own colour, so that a shift or a blend shows.
QImage motivo()
{
    QImage m(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) m.setPixel(x, y, qRgb(10 * x, 20 * y, 200));
    return m;
}

} // namespace

TEST(Ridimensionata, KeepsTheContentAtTheTopLeft)
{
    struct Caso {
        QSize dimensione;
        QSize conservata;  // the part of the pattern that must be found unchanged
    };
    const Caso casi[] = {
        {{4, 3}, {4, 3}},  // same size: all of it
        {{9, 7}, {4, 3}},  // larger: all of it, white beyond
        {{6, 3}, {4, 3}},  // wider only
        {{2, 2}, {2, 2}},  // smaller: the top-left corner
    };
    const QImage m = motivo();
    for (const Caso& c : casi) {
        const QImage r = Pittura::ridimensionata(m, c.dimensione.width(), c.dimensione.height(),
                                                 Pittura::Risoluzione::Fissa);
        ASSERT_EQ(r.size(), c.dimensione);
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                const bool dentro = x < c.conservata.width() && y < c.conservata.height();
                EXPECT_EQ(r.pixel(x, y), dentro ? m.pixel(x, y) : qRgb(255, 255, 255))
                    << c.dimensione.width() << "x" << c.dimensione.height() << " at " << x << "," << y;
            }
    }
}

TEST(Ridimensionata, NullAndEmptySizes)
{
    const QImage bianca = Pittura::ridimensionata(QImage(), 3, 2, Pittura::Risoluzione::Fissa);
    EXPECT_EQ(bianca, Pittura::immagineBianca(3, 2));
    EXPECT_TRUE(Pittura::ridimensionata(motivo(), 0, 5, Pittura::Risoluzione::Fissa).isNull());
    // The resolution is the one asked for, whatever the image stated.
    QImage m = motivo();
    m.setDotsPerMeterX(1000);
    EXPECT_EQ(Pittura::ridimensionata(m, 4, 3, Pittura::Risoluzione::Fissa).dotsPerMeterX(),
              Pittura::immagineBianca(1, 1).dotsPerMeterX());
}
