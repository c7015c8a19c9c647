#include "GrigliaDiProva.h"

#include "maps/Legende.h"
#include "maps/MappeAree.h"

#include <gtest/gtest.h>

#include <functional>

TEST(LegendaEnergia, RowsFromTheThresholdsAsStored)
{
    const std::array<double, 9> predefinite{2100, 4000, 10000, 20000, 40000, 70000, 100000, 250000, 500000};
    const auto r = righeLegendaEnergia(predefinite);
    EXPECT_EQ(r[0], "0 <= E < 2,100");
    EXPECT_EQ(r[1], "2,100 <= E < 4,000");
    EXPECT_EQ(r[8], "250,000 <= E < 500,000");
    EXPECT_EQ(r[9], "E >= 500,000");

    const auto u = righeLegendaEnergia({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(u[0], "0 <= E < 1");
    EXPECT_EQ(u[8], "8 <= E < 9");
    EXPECT_EQ(u[9], "E >= 9");

    // A fraction is rounded; unsorted thresholds are printed as they are.
    const auto f = righeLegendaEnergia({999.6, 50, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(f[0], "0 <= E < 1,000");
    EXPECT_EQ(f[1], "1,000 <= E < 50");
}

TEST(LegendaEnergia, SizeAndBoxesFollowTheScale)
{
    QImage l;
    DisegnaLegendaEnergia(l, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_EQ(l.size(), QSize(260, 230));
    // Box 0 silver, box 9 maroon, outlines silver; boxes span 20..40 horizontally.
    EXPECT_EQ(l.pixel(30, 30), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(l.pixel(30, 210), qRgb(0x80, 0, 0));
    EXPECT_EQ(l.pixel(30, 50), qRgb(0, 0x80, 0));
    EXPECT_EQ(l.pixel(20, 210), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(l.pixel(40, 210), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(l.pixel(41, 210), qRgb(255, 255, 255));
    DisegnaLegendaEnergia(l, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(l.size(), QSize(130, 115));
}

TEST(LegendaTipi, AngleTextIsPrintedVerbatim)
{
    const auto t = testiLegendaTipi("15");
    EXPECT_EQ(t[0], "Distraction types");
    EXPECT_EQ(t[1], "Collision at   0\xC2\xB0 (Front)");
    EXPECT_EQ(t[2], "Collision at -15\xC2\xB0 (Left)");
    EXPECT_EQ(t[3], "Collision at +15\xC2\xB0 (Right)");
    EXPECT_EQ(testiLegendaTipi("-10")[2], "Collision at --10\xC2\xB0 (Left)");
}

TEST(LegendaTipi, SizesRoundHalfToEvenAndBoxColours)
{
    QImage l;
    DisegnaLegendaTipi(l, 2, "15");
    // At least 200 wide; wider where its longest line needs it.
    ASSERT_EQ(l.height(), 85);
    ASSERT_GE(l.width(), 200);
    EXPECT_EQ(l.pixel(30, 30), qRgb(0xFF, 0x80, 0));   // front orange
    EXPECT_EQ(l.pixel(30, 50), qRgb(0, 0, 0xFF));      // left blue
    EXPECT_EQ(l.pixel(30, 70), qRgb(0, 0x80, 0));      // right green, not the dots' dark green
    EXPECT_EQ(l.pixel(30, 60), qRgb(0xC0, 0xC0, 0xC0));
    DisegnaLegendaTipi(l, 1, "15");
    EXPECT_EQ(l.height(), 42);
    EXPECT_GE(l.width(), 100);
}

TEST(LegendaAree, DrawnPerMapWithItsOwnSize)
{
    QImage l;
    DisegnaLegendaAree(l, 3, calcolaStatistiche({0, 1}), "Collision numbers", NumberFormat::Comma);
    EXPECT_EQ(l.size(), QSize(390, 345));
    EXPECT_EQ(l.pixel(45, 45), qRgb(0xC0, 0xC0, 0xC0));  // box 0 from (30,30) to (60,60)
}

namespace {

// The last `colonne` columns are white: no line was drawn up to the edge.
bool bordoDestroBianco(const QImage& l, int colonne)
{
    for (int y = 0; y < l.height(); ++y)
        for (int x = l.width() - colonne; x < l.width(); ++x)
            if (l.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

} // namespace

TEST(Legende, AsWideAsTheLongestLineWhichIsNeverCut)
{
    const std::array<double, 9> grandi{1328915.3, 2657830.7, 3986746.1, 5315661.4, 6644576.8,
                                       7973492.1, 9302407.5, 10631322.9, 11960238.2};
    struct Caso {
        const char* nome;
        std::function<void(QImage&)> disegna;
        QSize minima;  // the size the legend has when its lines are short
    };
    const Caso casi[] = {
        {"energy, scale 2", [&](QImage& l) { DisegnaLegendaEnergia(l, 2, grandi); }, {260, 230}},
        {"energy, scale 1", [&](QImage& l) { DisegnaLegendaEnergia(l, 1, grandi); }, {130, 115}},
        {"types, scale 2", [](QImage& l) { DisegnaLegendaTipi(l, 2, "15"); }, {200, 85}},
        {"types, wide angle", [](QImage& l) { DisegnaLegendaTipi(l, 2, "22,5"); }, {200, 85}},
        {"areas", [](QImage& l) {
             DisegnaLegendaAree(l, 2, calcolaStatistiche({0, 2657830.7}), "Total energy", NumberFormat::Comma);
         }, {260, 230}},
    };
    for (const Caso& c : casi) {
        QImage l;
        c.disegna(l);
        EXPECT_EQ(l.height(), c.minima.height()) << c.nome;
        EXPECT_GE(l.width(), c.minima.width()) << c.nome;
        EXPECT_TRUE(bordoDestroBianco(l, 3)) << c.nome << ": a line reaches the edge, " << l.width() << " px";
    }
    // The big thresholds need more than the usual width.
    QImage l;
    DisegnaLegendaEnergia(l, 2, grandi);
    EXPECT_GT(l.width(), 260);
}
