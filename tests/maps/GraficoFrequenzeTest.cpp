#include "maps/GraficoFrequenze.h"

#include <gtest/gtest.h>

// The labels under the x axis stay inside the image, the last one (at the right edge of the
// plot) included, whatever its length.
TEST(GraficoFrequenze, LastAxisLabelIsNotCut)
{
    const int larghezza = 400, altezza = 300;
    const int sotto = 40 + (altezza - 40 - 55);  // first row under the plot area
    for (const std::vector<double>& valori : {std::vector<double>{1, 2}, std::vector<double>{1000, 600000},
                                              std::vector<double>{0.001, 123456.789}}) {
        const QImage g = disegnaGraficoFrequenze(valori, {5, 1}, larghezza, altezza);
        bool inchiostroVicinoAlBordo = false;
        for (int y = sotto; y < sotto + 22; ++y) {
            EXPECT_EQ(g.pixel(larghezza - 1, y), qRgb(255, 255, 255)) << valori.back() << " row " << y;
            for (int x = larghezza - 40; x < larghezza; ++x)
                inchiostroVicinoAlBordo = inchiostroVicinoAlBordo || g.pixel(x, y) != qRgb(255, 255, 255);
        }
        EXPECT_TRUE(inchiostroVicinoAlBordo) << valori.back() << ": the last label is drawn";
    }
}
