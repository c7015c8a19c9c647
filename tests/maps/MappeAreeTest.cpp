#include "GrigliaDiProva.h"

#include "maps/MappeAree.h"
#include "maps/MatriciAree.h"
#include "maps/Pittura.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QColor>

namespace {

QRgb bgr(uint32_t c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
const QRgb Bianco = qRgb(255, 255, 255);
const QRgb Argento = qRgb(0xC0, 0xC0, 0xC0);
const QRgb Grigio = qRgb(0x80, 0x80, 0x80);
const QRgb Marrone = bgr(0x000080);

ParametriMappe parametri(double scala, double lato, double estX, double estY)
{
    ParametriMappe p;
    p.Scala = scala;
    p.ScalaRete = 2;
    p.LatoArea = lato;
    p.EstensioneX = estX;
    p.EstensioneY = estY;
    return p;
}

} // namespace

TEST(ClasseArea, ThresholdsBelongToTheUpperClass)
{
    struct Case { double v, m, s; int expected; };
    const Case cases[] = {
        {0.999, 0, 1, 0}, {1, 0, 1, 1}, {1.5, 0, 1, 1}, {2, 0, 1, 2}, {8.999, 0, 1, 8},
        {9, 0, 1, 9}, {10, 0, 1, 9},                   // m + 9 s and M itself are class 9
        {5, 5, 0, 9}, {0, 0, 0, 9},                    // all cells equal: every cell class 9
        {2.49, 2, 0.5, 0}, {2.5, 2, 0.5, 1}, {6.5, 2, 0.5, 9},
        {0, 0, 1000, 0}, {10000, 0, 1000, 9}, {999.9, 0, 1000, 0},
        {std::nan(""), 0, 1, 0}, {std::nan(""), 0, 0, 0},  // a value below no threshold and above none
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClasseArea(c.v, c.m, c.s), c.expected) << "v=" << c.v << " m=" << c.m << " s=" << c.s;
}

TEST(StatisticheMappa, MinimumRunsOverEmptyCellsToo)
{
    const StatisticheMappa s = calcolaStatistiche({0, 0, 3, 0, 1, 0});
    EXPECT_EQ(s.Minimo, 0);
    EXPECT_EQ(s.Massimo, 3);
    EXPECT_DOUBLE_EQ(s.Passo, 0.3);
    const StatisticheMappa vuota = calcolaStatistiche({0, 0});
    EXPECT_EQ(vuota.Minimo, 0);
    EXPECT_EQ(vuota.Massimo, 0);
    EXPECT_EQ(vuota.Passo, 0);
}

TEST(ValoriAree, CombineKindsPerMap)
{
    Griglia g = grigliaVuota(1, 0, 5);
    g.GrigliaNumero[g.indice(0, 1, 0)] = 2;
    g.GrigliaNumero[g.indice(0, 1, 2)] = 1;
    g.GrigliaNumero[g.indice(0, 1, 3)] = 4;
    g.GrigliaEnergia[g.indice(0, 0, 1)] = 0.1;
    g.GrigliaEnergia[g.indice(0, 0, 2)] = 0.2;
    g.GrigliaEnergia[g.indice(0, 0, 3)] = 7;
    const ValoriAree n = valoriCollisioni(g);
    EXPECT_EQ(n.valore(VeicoloVeicolo, 0, 1), 3);
    EXPECT_EQ(n.valore(VeicoloOstacolo, 0, 1), 4);
    EXPECT_EQ(n.valore(Totale, 0, 1), 7);
    const ValoriAree e = valoriEnergia(g);
    EXPECT_EQ(e.valore(VeicoloVeicolo, 0, 0), (0.0 + 0.1) + 0.2);
    EXPECT_EQ(e.valore(Totale, 0, 0), ((0.0 + 0.1) + 0.2) + 7);
    EXPECT_EQ(e.valore(VeicoloOstacolo, 0, 0), 7);
}

TEST(LegendaAree, RowsWithGroupedThousandsAndTheGivenSeparator)
{
    // No collisions: m = M = s = 0.
    for (const std::string& riga : righeLegendaAree(calcolaStatistiche({0, 0, 0}), NumberFormat::Comma))
        EXPECT_EQ(riga, "0,0 <= E < 0,0");
    // One cell of 10000 J among empty ones.
    const auto righe = righeLegendaAree(calcolaStatistiche({0, 10000, 0, 0}), NumberFormat::Comma);
    EXPECT_EQ(righe[0], "0,0 <= E < 1,000,0");
    EXPECT_EQ(righe[9], "9,000,0 <= E < 10,000,0");
    StatisticheMappa st;
    st.Minimo = 1234.5;
    st.Passo = 0;
    EXPECT_EQ(righeLegendaAree(st, NumberFormat::Point)[3], "1,234.5 <= E < 1,234.5");
}

TEST(DisegnaMappeAree, RunWithoutCollisionsPaintsEveryCellMaroon)
{
    // Three columns by six rows of 10 pixels; the rows below the title are checked.
    const Griglia g = grigliaVuota(2, 5, 5);
    ImmaginiAree im;
    DisegnaMappeAree(im, valoriCollisioni(g), Rete{}, parametri(2, 5, 25, 40), titoliCollisioni());
    ASSERT_TRUE(im.Disegnate);
    for (const QImage& m : im.Mappe) {
        ASSERT_EQ(m.size(), QSize(50, 80));
        for (int y = 40; y <= 60; ++y)
            for (int x = 0; x <= 30; ++x) {
                const bool bordo = x % 10 == 0 || y % 10 == 0;
                ASSERT_EQ(m.pixel(x, y), bordo ? Argento : Marrone) << x << "," << y;
            }
        EXPECT_EQ(m.pixel(40, 70), Bianco);
    }
    for (const QImage& l : im.Legende) EXPECT_EQ(l.size(), QSize(260, 230));
}

TEST(DisegnaMappeAree, PaintsClassesNetworkAndGridAndSavesThemAsPng)
{
    // Five columns by seven rows of 5 m at scale 2: cells of 10 pixels. The cells checked
    // lie below the titles.
    Griglia g = grigliaVuota(4, 6, 5);
    g.GrigliaEnergia[g.indice(6, 3, 0)] = 10000;  // class 9 on VeicoloVeicolo and Totale
    g.GrigliaEnergia[g.indice(6, 1, 3)] = 5000;   // class 9 on VeicoloOstacolo; class 5 on Totale
    g.GrigliaEnergia[g.indice(5, 4, 1)] = 1000;   // class 1 on VeicoloVeicolo and Totale
    Rete rete;
    Ostacolo o;
    o.Spigoli = {PuntoF{0.5f, 46.f}, PuntoF{4.f, 46.f}, PuntoF{4.f, 49.f}, PuntoF{0.5f, 49.f}};
    rete.Ostacoli.push_back(o);
    ImmaginiAree im;
    DisegnaMappeAree(im, valoriEnergia(g), rete, parametri(2, 5, 30, 50), titoliEnergia());

    CartellaTemporanea dir;
    const std::string file = dir.path() + "/map.png";
    salvaPng(im.Mappe[Totale], file);
    const QImage tot = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    const QImage& vv = im.Mappe[VeicoloVeicolo];
    const QImage& vo = im.Mappe[VeicoloOstacolo];
    ASSERT_EQ(tot.size(), QSize(60, 100));

    struct Case { const QImage* map; int x, y; QRgb expected; const char* what; };
    const Case cases[] = {
        {&vv, 35, 65, Marrone, "VV class 9 cell"},
        {&tot, 35, 65, Marrone, "Totale class 9 cell"},
        {&vo, 35, 65, Bianco, "VO cell without class"},
        {&vo, 15, 65, Marrone, "VO class 9 cell"},
        {&tot, 15, 65, bgr(0x008080), "Totale class 5 cell (olive)"},
        {&vv, 45, 55, bgr(0x008000), "VV class 1 cell (green)"},
        {&vv, 30, 65, Argento, "cell outline, left edge"},
        {&vv, 40, 65, Argento, "cell outline, right edge"},
        {&vv, 35, 70, Argento, "cell outline, bottom edge"},
        {&vv, 55, 85, Bianco, "outside the grid"},
        {&vv, 52, 70, Argento, "grid line below the last row"},
        {&vv, 5, 95, Grigio, "obstacle on VeicoloVeicolo"},
        {&vv, 8, 98, Grigio, "obstacle's bottom right corner"},
        {&vv, 9, 95, Bianco, "right of the obstacle"},
        {&tot, 5, 95, Argento, "obstacle silver on Totale"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.map->pixel(c.x, c.y), c.expected) << c.what;
}
