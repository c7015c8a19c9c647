#include "engine/ProiezioniAnimazione.h"
#include "maps/DisegnoRete.h"
#include "maps/FotogrammaAnimazione.h"
#include "maps/Pittura.h"

#include "../ScenaAnimazioneProva.h"

#include <gtest/gtest.h>

#include <functional>

using Pittura::coloreDaBGR;

namespace {

// 10 pixels per metre over X 90..150, Y 85..115.
const QRectF Vista(90, 85, 60, 30);
const QSize Dimensione(600, 300);

QPoint pixel(double x, double y) { return QPoint(int((x - 90) * 10), int((y - 85) * 10)); }

ScenaAnimazione scena(const ScenaProva& s, int k)
{
    ScenaAnimazione sc;
    sc.Istanti = &s.istanti;
    sc.Rete = &s.rete;
    sc.Istante = k;
    return sc;
}

int contaPixel(const QImage& a, const std::function<bool(QColor)>& cond, QRect area = QRect())
{
    if (area.isNull()) area = a.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += cond(a.pixelColor(x, y));
    return n;
}

int pixelDiversi(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

TEST(FotogrammaAnimazione, FootprintsMoveBetweenInstantsInTheirSpeedColour)
{
    ScenaProva s;
    const QImage a = disegnaFotogramma(scena(s, 10), Dimensione, Vista);
    const QImage b = disegnaFotogramma(scena(s, 11), Dimensione, Vista);
    ASSERT_EQ(a.size(), Dimensione);
    EXPECT_GT(pixelDiversi(a, b), 50);
    // At instant 10 vehicle "1" spans X 108..112; at 11 it has left X 108.5 to the road.
    EXPECT_EQ(a.pixelColor(pixel(108.5, 99)), coloreVelocita(36));
    EXPECT_EQ(b.pixelColor(pixel(108.5, 99)), coloreDaBGR(0xC0C0C0)) << "the link, in the drawings' silver";
    EXPECT_EQ(a.pixelColor(pixel(120, 107.9)), coloreDaBGR(0x808080)) << "the wall, in the drawings' grey";
    EXPECT_EQ(a.pixelColor(pixel(130, 99.5)), coloreVelocita(0)) << "the parked car";
}

TEST(FotogrammaAnimazione, SelectedVehicleShowsItsProjectionsAndWhatTheyHitFirst)
{
    ScenaProva s;
    const ProiezioniVeicolo p = ProiezioniAnimazione(s.istanti, s.rete.Ostacoli, 11, 0, s.Angolo, s.Tempo);
    ASSERT_TRUE(p.Veicoli.Trovata[FR]);
    ASSERT_TRUE(p.Ostacoli.Trovata[DX]);
    ScenaAnimazione con = scena(s, 10);
    con.Selezionato = 0;
    con.Proiezioni = &p;
    const QImage senza = disegnaFotogramma(scena(s, 10), Dimensione, Vista);
    const QImage img = disegnaFotogramma(con, Dimensione, Vista);
    // The left drift runs up out of the road: its footprints cover pixels that were white.
    EXPECT_GT(pixelDiversi(senza, img), 2000);
    const QRect sopra(pixel(95, 89), pixel(110, 94));
    EXPECT_EQ(contaPixel(senza, [](QColor c) { return c != Qt::white; }, sopra), 0);
    EXPECT_GT(contaPixel(img, [](QColor c) { return c != Qt::white; }, sopra), 100);

    // Each first hit is a yellow disc at its crossing point; the vehicle and the wall hit are
    // outlined in the highlight colour.
    auto giallo = [](QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() < 40; };
    auto evidenza = [](QColor c) { return c.red() > 180 && c.green() < 60 && c.blue() > 150; };
    for (PuntoF punto : {p.Veicoli.Punto[FR], p.Ostacoli.Punto[DX]}) {
        const QPoint c = pixel(punto.X, punto.Y);
        EXPECT_GT(contaPixel(img, giallo, QRect(c - QPoint(8, 8), c + QPoint(8, 8))), 10) << punto.X << ", " << punto.Y;
    }
    EXPECT_EQ(contaPixel(senza, evidenza), 0);
    const QRect parcheggiata(pixel(128, 98), pixel(133, 101));
    EXPECT_GT(contaPixel(img, evidenza, parcheggiata), 20);
    const QRect muro(pixel(100, 107), pixel(140, 109));
    EXPECT_GT(contaPixel(img, evidenza, muro), 20);
}

TEST(FotogrammaAnimazione, CollisionMarkersTakeTheirEnergyClassColour)
{
    ScenaProva s;
    struct Caso {
        double energia;
        bool impatto;
        bool pieno;
    };
    const Caso casi[] = {{5000, true, true}, {600000, true, true}, {5000, false, false}};
    for (const Caso& c : casi) {
        ScenaAnimazione sc = scena(s, 10);
        sc.Marcatori.push_back({PuntoF{120, 90}, c.energia, c.impatto});
        const QImage img = disegnaFotogramma(sc, Dimensione, Vista);
        const QColor atteso = coloreDaBGR(sc.Classi.ColoriEnergia[size_t(ClasseEnergia(c.energia, sc.Classi.SoglieEnergia))]);
        EXPECT_EQ(img.pixelColor(pixel(120, 90)) == atteso, c.pieno) << c.energia << " impact " << c.impatto;
        const QPoint centro = pixel(120, 90);
        EXPECT_GT(contaPixel(img, [&](QColor q) { return q == atteso; }, QRect(centro - QPoint(9, 9), centro + QPoint(9, 9))), 8)
            << c.energia << " impact " << c.impatto;
    }
}

TEST(FotogrammaAnimazione, AClickFindsTheFootprintUnderIt)
{
    ScenaProva s;
    ListaIstante lista = s.istanti[10];
    Voce segnaposto{"-1", sagomaProva(-1, 0, 0, PuntoF{140, 100}, 4, 2, 1)};
    lista.Voci.push_back(segnaposto);
    struct Caso {
        double x, y;
        int voce;
    };
    // Inside each car, a corner's neighbourhood, the road between them, the placeholder.
    const Caso casi[] = {{110, 99, 0}, {130, 99.5, 1}, {108.01, 98.01, 0}, {120, 99, -1}, {142, 99, -1}};
    for (const Caso& c : casi) EXPECT_EQ(voceNelPunto(lista, c.x, c.y), c.voce) << c.x << ", " << c.y;
}

TEST(FotogrammaAnimazione, SpeedClassesChangeAtTheirBounds)
{
    struct Caso {
        double a, b;
        bool stessa;
    };
    const Caso casi[] = {{0, 4.99, true},   {4.99, 5, false},  {5, 19.99, true},
                         {109.99, 110, false}, {110, 300, true}, {-1, 0, true}};
    for (const Caso& c : casi)
        EXPECT_EQ(coloreVelocita(c.a) == coloreVelocita(c.b), c.stessa) << c.a << " / " << c.b;
}

TEST(FotogrammaAnimazione, DefaultViewHoldsTheNetworkAndTheExtents)
{
    ScenaProva s;
    const QRectF r = estensioneScena(s.rete, 100, 50);
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.top(), 0);
    EXPECT_EQ(r.right(), 150);
    EXPECT_FLOAT_EQ(float(r.bottom()), 108.5f);
    const QRectF vuota = estensioneScena(::Rete{}, 0, 0);
    EXPECT_GT(vuota.width(), 0);
    EXPECT_GT(vuota.height(), 0);
}

TEST(FotogrammaAnimazione, AnEmptySceneIsAWhitePictureWithItsCaption)
{
    const QImage img = disegnaFotogramma(ScenaAnimazione(), QSize(200, 100), QRectF(0, 0, 10, 10));
    ASSERT_EQ(img.size(), QSize(200, 100));
    EXPECT_EQ(img.pixelColor(100, 80), QColor(Qt::white));
    EXPECT_GT(contaPixel(img, [](QColor c) { return c.lightness() < 100; }, QRect(0, 0, 200, 30)), 10);
}
