/*
 * Checks the replay of a dataset: finding the instant for a time, turning collision rows back into
 * instants and vehicles, choosing the markers to show, and drawing or saving frames. Most tests
 * start from one small scene; where a collision is needed, its row is built from a real
 * projection, so time and point agree with the geometry. That row goes into the session's table,
 * from which the markers are read and painted into a frame. Requests and texts that cannot be used
 * must end in CommandError. The last test repeats the lookup with rows produced by a whole run on
 * SUMO data.
 */
#include "analyses/Animazione.h"
#include "analyses/Comandi.h"
#include "maps/Pittura.h"
#include "engine/Proiezione.h"
#include "maps/DisegnoRete.h"
#include "base/Errors.h"

#include "../ScenaAnimazioneProva.h"
#include "../TestUtil.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

using Pittura::coloreDaBGR;

namespace {

// Each call builds a session of its own, so a test can alter it, even erase a vehicle, without
// touching another test.
Sessione sessioneProva()
{
    Sessione s;
    ScenaProva().caricaIn(s);
    return s;
}

// A collision row as the run records it: vehicle "1" looking away at instant 10 (1.0 s) hits
// the parked car straight ahead, with the run's own time and point.
RigaCollisione rigaDellaScena(const Sessione& s, double energia)
{
    // Projected from instant 11 but dated 1.0 s, because a run examines an entry at i and records
    // the look-away at i - 1. The energy comes from the caller, who can place it above the minimum
    // or exactly on it.
    TCollisione esito;
    ProiettaVeicolo(s.Dataset.Istanti, 11, 0, 90, 3, esito);
    RigaCollisione r;
    r.Istante = 1.0;
    r.Chiave = "1";
    UrtoRiga& u = r.Urti[FR];
    u.Trovato = esito.Trovata[FR];
    u.Tempo = esito.Tempo[FR];
    u.ChiaveAltro = "2";
    u.Energia = energia;
    u.Punto = esito.Punto[FR];
    return r;
}

} // namespace

// With a step of 0.1 s the tolerance is 0.05 s: 3.94 still belongs to the last instant, 39, while
// 3.96 belongs to none. NaN, infinity and an empty list must give -1 too.
TEST(Animazione, TimesFindTheNearestInstantWithinHalfAStep)
{
    const Sessione s = sessioneProva();
    struct Caso {
        double t;
        int k;
    };
    const Caso casi[] = {{0, 0}, {1.0, 10}, {1.04, 10}, {1.06, 11}, {3.9, 39}, {3.94, 39},
                         {3.96, -1}, {-0.06, -1}, {NAN, -1}, {INFINITY, -1}};
    for (const Caso& c : casi) EXPECT_EQ(istanteDaTempo(s.Dataset.Istanti, c.t), c.k) << c.t;
    EXPECT_EQ(istanteDaTempo(ListeIstanti{}, 0), -1);
}

TEST(Animazione, CollisionRowsNameTheirInstants)
{
    const Sessione s = sessioneProva();
    const RigaCollisione base = rigaDellaScena(s, 5000);
    ASSERT_TRUE(base.Urti[FR].Trovato);
    struct Caso {
        const char* nome;
        double istante;
        std::string chiave;
        int atteso;  // -1: not read
    };
    const Caso casi[] = {
        {"on an instant", 1.0, "1", 10},
        {"a hair off it", 1.0000001, "1", 10},
        {"past the dataset", 99, "1", -1},
        {"before it", -1, "1", -1},
        {"no vehicle", 1.0, "", -1},
    };
    for (const Caso& c : casi) {
        // Only the time and the key of a valid row are changed, so a refusal can come from nothing
        // else.
        RigaCollisione r = base;
        r.Istante = c.istante;
        r.Chiave = c.chiave;
        const auto col = collisioneDaRiga(r, s.Dataset);
        ASSERT_EQ(col.has_value(), c.atteso >= 0) << c.nome;
        // A refused row leaves the optional empty, and the checks below would dereference it.
        if (!col) continue;
        EXPECT_EQ(col->Istante, c.atteso) << c.nome;
        EXPECT_EQ(col->Veicolo, "1");
        ASSERT_TRUE(col->Colpi[FR].has_value());
        EXPECT_EQ(col->Colpi[FR]->Istante, 27) << "the impact's instant, from its time";
        EXPECT_EQ(col->Colpi[FR]->Energia, 5000);
        EXPECT_EQ(col->Colpi[FR]->Punto.X, base.Urti[FR].Punto.X);
        EXPECT_FALSE(col->Colpi[SX] || col->Colpi[DX]) << "no hit that way";
    }
}

// The marker covers instants 10 to 27, both ends included, and Impatto is set on the last one
// alone.
TEST(Animazione, MarkersLastFromTheLookAwayToTheImpact)
{
    Sessione s = sessioneProva();
    const RigaCollisione riga = rigaDellaScena(s, 5000);
    s.Tabella_TXT = TabellaCollisioni({riga}, s.Formato);
    const CollisioniAnimazione c = collisioniSessione(s);
    ASSERT_EQ(c.collisioni().size(), 1u);
    // Looking away at instant 10, the straight projection hits the parked car at instant 27.
    for (int k : {0, 9, 28, 39}) EXPECT_TRUE(c.marcatori(k).empty()) << k;
    for (int k : {10, 20, 26, 27}) {
        const auto m = c.marcatori(k);
        ASSERT_EQ(m.size(), 1u) << k;
        EXPECT_EQ(m[0].Impatto, k == 27) << k;
        EXPECT_EQ(m[0].Energia, 5000);
        EXPECT_EQ(m[0].Punto.X, riga.Urti[FR].Punto.X);
        EXPECT_EQ(m[0].Punto.Y, riga.Urti[FR].Punto.Y);
    }
    // As on the drawings, a hit at or under the minimum energy is not shown.
    s.Imp.LimiteEnergiaMinima = 5000;
    // The markers are built anew from the session, because c was made under the old minimum. At
    // 5000 against a limit of 5000 the hit is left out.
    EXPECT_TRUE(collisioniSessione(s).marcatori(20).empty());
}

TEST(Animazione, FrameRequestsThatCannotBeDrawnAreRefused)
{
    const Sessione s = sessioneProva();
    struct Caso {
        const char* nome;
        RichiestaFotogramma r;
    };
    auto richiesta = [](int k, std::optional<std::string> v, QSize d, std::optional<QRectF> vista) {
        RichiestaFotogramma r;
        r.Istante = k;
        r.Veicolo = v;
        r.Dimensione = d;
        r.Vista = vista;
        return r;
    };
    // Each request breaks one rule and is otherwise valid. The scene has 40 instants, 0 to 39, so
    // 40 is the first index past the end.
    const Caso casi[] = {
        {"instant before the first", richiesta(-1, {}, {100, 100}, {})},
        {"instant past the last", richiesta(40, {}, {100, 100}, {})},
        {"vehicle not there", richiesta(5, std::string("9"), {100, 100}, {})},
        {"placeholder key", richiesta(5, std::string("-1"), {100, 100}, {})},
        {"no width", richiesta(5, {}, {0, 100}, {})},
        {"too tall", richiesta(5, {}, {100, LatoMassimoFotogramma + 1}, {})},
        {"empty view", richiesta(5, {}, {100, 100}, QRectF(10, 10, 0, 5))},
    };
    for (const Caso& c : casi) EXPECT_THROW(fotogrammaAnimazione(s, c.r), CommandError) << c.nome;
    EXPECT_THROW(fotogrammaAnimazione(Sessione{}, RichiestaFotogramma{}), CommandError) << "no dataset";
    Sessione campoErrato = sessioneProva();
    campoErrato.Campi.TempoDistrazione_TXT = "tre";
    try {
        fotogrammaAnimazione(campoErrato, RichiestaFotogramma{});
        ADD_FAILURE() << "a distraction time that is not a number";
    } catch (const CommandError& e) {
        // The refusals above throw the same type, so the message is searched for the bad text to
        // tell this cause from the others.
        EXPECT_NE(std::string(e.what()).find("tre"), std::string::npos) << e.what();
    }
}

TEST(Animazione, FramesShowTheVehicleTheMarkersAndFollowTheView)
{
    Sessione s = sessioneProva();
    RichiestaFotogramma r;
    r.Istante = 27;
    r.Dimensione = QSize(600, 300);
    // 60 by 30 units on 600 by 300 pixels makes 10 pixels per unit, the factor used below to turn
    // the impact point into a pixel.
    r.Vista = QRectF(90, 85, 60, 30);
    const QImage semplice = fotogrammaAnimazione(s, r);
    r.Veicolo = "1";
    const QImage selezionato = fotogrammaAnimazione(s, r);
    EXPECT_NE(semplice, selezionato);

    s.Tabella_TXT = TabellaCollisioni({rigaDellaScena(s, 5000)}, s.Formato);
    r.Veicolo.reset();
    const QImage marcato = fotogrammaAnimazione(s, r);
    const PuntoF punto = s.Tabella_TXT.collisioni()[0].Urti[FR].Punto;
    const QPoint p(int((punto.X - 90) * 10), int((punto.Y - 85) * 10));
    const QColor energia = coloreDaBGR(s.Classi.ColoriEnergia[size_t(ClasseEnergia(5000, s.Classi.SoglieEnergia))]);
    int colorati = 0;
    // Looks at a square of 13 by 13 pixels around the impact. Only pixels of exactly the class
    // colour count, so the test asks for more than 20 of the 169 and leaves room for blended edges
    // and other drawing.
    for (int y = p.y() - 6; y <= p.y() + 6; ++y)
        for (int x = p.x() - 6; x <= p.x() + 6; ++x) colorati += marcato.pixelColor(x, y) == energia;
    EXPECT_GT(colorati, 20) << "the impact marker at the crossing point";

    r.Vista = QRectF(0, 0, 150, 110);
    EXPECT_NE(fotogrammaAnimazione(s, r), marcato);
}

TEST(Animazione, NumberedFramesCoverTheRangeOrNothingIsWritten)
{
    const Sessione s = sessioneProva();
    CartellaTemporanea dir;
    RichiestaFotogramma r;
    r.Dimensione = QSize(120, 80);
    // Both ends are included: 10, 15 and 20 make three frames. The files are numbered by place in
    // the series, not by instant.
    const auto scritti = salvaFotogrammi(s, r, 10, 20, 5, dir.file("f_"));
    ASSERT_EQ(scritti.size(), 3u);
    for (const char* nome : {"f_00000.png", "f_00001.png", "f_00002.png"}) {
        QImage img;
        EXPECT_TRUE(img.load(QString::fromStdString(dir.file(nome)))) << nome;
        EXPECT_EQ(img.size(), QSize(120, 80)) << nome;
    }
    EXPECT_EQ(scritti[2], dir.file("f_00002.png"));

    CartellaTemporanea vuota;
    EXPECT_THROW(salvaFotogrammi(s, r, 20, 10, 1, vuota.file("g_")), CommandError);
    EXPECT_THROW(salvaFotogrammi(s, r, 10, 20, 0, vuota.file("g_")), CommandError);
    EXPECT_THROW(salvaFotogrammi(s, r, 10, 45, 1, vuota.file("g_")), CommandError);
    r.Veicolo = "9";
    EXPECT_THROW(salvaFotogrammi(s, r, 10, 12, 1, vuota.file("g_")), CommandError);
    // Followed from the first frame, gone from the road before the last.
    Sessione uscito = sessioneProva();
    // The first entry is vehicle "1". Frame 10 could still be drawn, so the vehicle must be looked
    // up over the whole series before the first file is written; otherwise the folder would not
    // stay empty.
    uscito.Dataset.Istanti[15].Voci.erase(uscito.Dataset.Istanti[15].Voci.begin());
    r.Veicolo = "1";
    EXPECT_THROW(salvaFotogrammi(uscito, r, 10, 20, 5, vuota.file("g_")), CommandError);
    EXPECT_TRUE(std::filesystem::is_empty(vuota.path()));
}

// A view is two opposite corners, not a corner and a size, so the second must exceed the first on
// both axes. A size is two whole positive numbers around an x of either case, with no spaces.
TEST(Animazione, ViewAndSizeTexts)
{
    EXPECT_EQ(leggiVista("10,20,110.5,70"), QRectF(QPointF(10, 20), QPointF(110.5, 70)));
    EXPECT_EQ(leggiVista("-5,-5,5,5"), QRectF(-5, -5, 10, 10));
    for (const char* male : {"", "1,2,3", "1,2,3,4,5", "a,2,3,4", "10,0,5,5", "0,10,5,5", "0,0,0,0", "0,0,inf,4"})
        EXPECT_THROW(leggiVista(male), CommandError) << male;
    EXPECT_EQ(leggiDimensione("640x480"), QSize(640, 480));
    EXPECT_EQ(leggiDimensione("1X1"), QSize(1, 1));
    for (const char* male : {"", "640", "640x", "x480", "0x480", "-640x480", "640x480x2", "20000x10", "6.5x4", "640 x 480"})
        EXPECT_THROW(leggiDimensione(male), CommandError) << male;
}

// A SUMO run's rows name their vehicles by their SUMO ids; read for the replay, a row still
// leads to its vehicle's key at its instant.
TEST(Animazione, SumoRowsLeadToTheirVehicles)
{
    Sessione s;
    // The rows are read from the table, and a hidden table keeps just its title row, which would
    // leave nothing to look up.
    s.Campi.NonMostrareLaTabella = false;
    s.Simulatore.FileTipi = {std::string(LP_TEST_DATA) + "/sumo/rotatoria.rou.xml"};
    caricaTraiettorieFcd(s, std::string(LP_TEST_DATA) + "/sumo/fcd/rotatoria.xml.gz");
    analisiSingola(s);
    const RigheCollisione& righe = s.Tabella_TXT.collisioni();
    ASSERT_FALSE(righe.empty());
    for (const RigaCollisione& r : righe) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        ASSERT_EQ(r.Chiave.rfind("f", 0), 0u) << r.Chiave;
        const auto col = collisioneDaRiga(r, s.Dataset);
        ASSERT_TRUE(col.has_value()) << r.Chiave;
        EXPECT_NE(col->Veicolo, r.Chiave);
        EXPECT_EQ(s.Dataset.nomeDaChiave(col->Veicolo), r.Chiave);
        EXPECT_GE(s.Dataset.Istanti[size_t(col->Istante)].indexOf(col->Veicolo), 0) << r.Chiave;
    }
    // The replay's markers, read from all the rows at once, name the same vehicles.
    const CollisioniAnimazione tutte(righe, s.Dataset, -1);
    // Multisets make the order irrelevant while rows that share instant and vehicle still count
    // separately.
    std::multiset<std::pair<int, std::string>> attese, lette;
    for (const RigaCollisione& r : righe) {
        // Dereferenced without a check because the loop above ends the test if a row gives no
        // result.
        const auto col = collisioneDaRiga(r, s.Dataset);
        attese.emplace(col->Istante, col->Veicolo);
    }
    for (const CollisioneAnimazione& c : tutte.collisioni()) lette.emplace(c.Istante, c.Veicolo);
    EXPECT_EQ(lette, attese);
}
