#include "ui/Animazion.h"
#include "analyses/Comandi.h"
#include "ui/MenuGE.h"

#include "../ScenaAnimazioneProva.h"
#include "../TestUtil.h"

#include <QComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The main window holding the test scene, with the replay as its animation window.
struct Replay {
    TMenuGEN menu;
    TAnimazione animazione{&menu};

    Replay()
    {
        ScenaProva().caricaIn(menu.sessione());
        FinestreSecondarie f;
        f.Animazione = &animazione;
        menu.impostaFinestre(f);
        menu.aggiornaDaSessione();
    }
    template <typename T>
    T* trova(const char* nome)
    {
        T* w = animazione.findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    void clicca(const char* pulsante) { QTest::mouseClick(trova<QToolButton>(pulsante), Qt::LeftButton); }
    QString testo(const char* etichetta) { return trova<QLabel>(etichetta)->text(); }
    QGraphicsView* vista() { return trova<QGraphicsView>("Vista_GRA"); }
    void cliccaNellaScena(double x, double y)
    {
        QGraphicsView* v = vista();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->mapFromScene(QPointF(x, y)));
    }
};

} // namespace

TEST(AnimazioneUi, StepsMoveOneInstantWithinTheDataset)
{
    Replay r;
    r.animazione.show();
    EXPECT_EQ(r.animazione.istante(), 0);
    EXPECT_EQ(r.testo("Veicoli_LAB"), "Vehicles: 2");
    r.clicca("AvantiPasso_BTN");
    r.clicca("AvantiPasso_BTN");
    EXPECT_EQ(r.animazione.istante(), 2);
    EXPECT_TRUE(r.testo("Tempo_LAB").startsWith("t = 0.20 s")) << r.testo("Tempo_LAB").toStdString();
    EXPECT_EQ(r.trova<QSlider>("Tempo_SLI")->value(), 2);
    r.clicca("IndietroPasso_BTN");
    r.clicca("IndietroPasso_BTN");
    r.clicca("IndietroPasso_BTN");
    EXPECT_EQ(r.animazione.istante(), 0) << "never before the first instant";
    r.trova<QSlider>("Tempo_SLI")->setValue(39);
    EXPECT_EQ(r.animazione.istante(), 39);
    r.clicca("AvantiPasso_BTN");
    EXPECT_EQ(r.animazione.istante(), 39) << "never past the last";
}

TEST(AnimazioneUi, PlayAdvancesWithTheTimerAndPauseStopsIt)
{
    Replay r;
    r.animazione.show();
    r.clicca("Riproduci_BTN");
    EXPECT_TRUE(r.animazione.inRiproduzione());
    EXPECT_EQ(r.trova<QToolButton>("Riproduci_BTN")->text(), "Pause");
    // At x1 a 0.1 s step passes ten times a second, without blocking the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return r.animazione.istante() >= 2; }, 5000));
    r.clicca("Riproduci_BTN");
    EXPECT_FALSE(r.animazione.inRiproduzione());
    const int fermo = r.animazione.istante();
    QTest::qWait(300);
    EXPECT_EQ(r.animazione.istante(), fermo);

    // x16 runs to the end and stops there.
    QComboBox* velocita = r.trova<QComboBox>("Velocita_LST");
    velocita->setCurrentIndex(velocita->findText("x16"));
    EXPECT_EQ(r.animazione.velocita(), 16);
    r.clicca("Riproduci_BTN");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !r.animazione.inRiproduzione(); }, 5000));
    EXPECT_EQ(r.animazione.istante(), 39);
    EXPECT_EQ(r.trova<QToolButton>("Riproduci_BTN")->text(), "Play");

    // Closing the window stops the timer.
    r.clicca("Riproduci_BTN");
    EXPECT_EQ(r.animazione.istante(), 0) << "playing from the end starts again";
    EXPECT_TRUE(r.animazione.inRiproduzione());
    r.animazione.close();
    EXPECT_FALSE(r.animazione.inRiproduzione());
}

TEST(AnimazioneUi, ClickingAVehicleSelectsItAndShowsItsHits)
{
    Replay r;
    r.animazione.show();
    r.trova<QSlider>("Tempo_SLI")->setValue(10);
    r.clicca("Adatta_BTN");
    r.cliccaNellaScena(110, 99);
    EXPECT_EQ(r.animazione.selezionato(), "1");
    const std::string sel = r.testo("Selezione_LAB").toStdString();
    EXPECT_NE(sel.find("Vehicle 1 looking away"), std::string::npos) << sel;
    EXPECT_NE(sel.find("FR: vehicle 2 at 2.7 s"), std::string::npos) << sel;
    EXPECT_NE(sel.find("SX: no hit"), std::string::npos) << sel;
    EXPECT_NE(sel.find("DX: obstacle 0 at 1.4 s"), std::string::npos) << sel;

    // The selection follows the vehicle from instant to instant.
    r.clicca("AvantiPasso_BTN");
    EXPECT_EQ(r.animazione.selezionato(), "1");
    EXPECT_NE(r.testo("Selezione_LAB").indexOf("DX: obstacle 0 at 1.5 s"), -1) << r.testo("Selezione_LAB").toStdString();

    // A click on the empty road clears it.
    r.cliccaNellaScena(95, 99);
    EXPECT_EQ(r.animazione.selezionato(), "");
}

TEST(AnimazioneUi, WheelZoomsAndDragPans)
{
    Replay r;
    r.animazione.show();
    QGraphicsView* v = r.vista();
    const double prima = v->transform().m11();
    const QPoint centro = v->viewport()->rect().center();
    QWheelEvent rotella(centro, v->viewport()->mapToGlobal(centro), QPoint(), QPoint(0, 240), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v->viewport(), &rotella);
    EXPECT_NEAR(v->transform().m11(), prima * 1.44, prima * 1e-6);

    const QPointF centroScena = v->mapToScene(centro);
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseMove(v->viewport(), centro + QPoint(60, 0));
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, centro + QPoint(60, 0));
    EXPECT_LT(v->mapToScene(centro).x(), centroScena.x()) << "dragged right: the scene moved right";
    EXPECT_EQ(r.animazione.selezionato(), "") << "a drag is not a click";
}

TEST(AnimazioneUi, DoubleClickOnATableRowOpensItsCollision)
{
    Replay r;
    // Two rows of a run: the parked car at 0.5 s, and vehicle "1" looking away at 1 s.
    RigaCollisione prima, seconda;
    prima.Istante = 0.5;
    prima.Chiave = "2";
    seconda.Istante = 1;
    seconda.Chiave = "1";
    seconda.Urti[FR].Trovato = true;
    seconda.Urti[FR].Tempo = 2.7;
    seconda.Urti[FR].Energia = 5000;
    Sessione& s = r.menu.sessione();
    s.Tabella_TXT = TabellaCollisioni({prima, seconda}, s.Formato);
    r.menu.aggiornaDaSessione();
    ASSERT_FALSE(r.animazione.isVisible());

    auto* tabella = r.menu.findChild<QTableView*>("Tabella_TXT");
    ASSERT_NE(tabella, nullptr);
    r.menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.menu));
    const QModelIndex cella = tabella->model()->index(1, 2);
    tabella->scrollTo(cella);
    ASSERT_TRUE(tabella->viewport()->rect().contains(tabella->visualRect(cella).center()))
        << tabella->visualRect(cella).x() << "," << tabella->visualRect(cella).y() << " in "
        << tabella->viewport()->width() << "x" << tabella->viewport()->height();
    QSignalSpy doppio(tabella, &QAbstractItemView::doubleClicked);
    // A double click is a press and a release, then the double click: as a user's hand makes it.
    const QPoint punto = tabella->visualRect(cella).center();
    QTest::mouseClick(tabella->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(tabella->viewport(), Qt::LeftButton, {}, punto);
    ASSERT_EQ(doppio.count(), 1);

    EXPECT_TRUE(r.animazione.isVisible());
    EXPECT_EQ(r.animazione.istante(), 10);
    EXPECT_EQ(r.animazione.selezionato(), "1");
    EXPECT_FALSE(r.animazione.inRiproduzione());
    EXPECT_NE(r.testo("Selezione_LAB").indexOf("FR: vehicle 2"), -1) << r.testo("Selezione_LAB").toStdString();
    // The view is zoomed onto the projections: the vehicle is in sight.
    QGraphicsView* v = r.vista();
    EXPECT_TRUE(v->mapToScene(v->viewport()->rect()).boundingRect().contains(QPointF(110, 99)));
}

TEST(AnimazioneUi, SaveFrameWritesWhatTheViewShows)
{
    Replay r;
    r.animazione.show();
    CartellaTemporanea dir;
    const QString file = QString::fromStdString(dir.file("frame.png"));
    r.animazione.chiediFileFotogramma = [&] { return file; };
    QString errore;
    r.animazione.mostraErrore = [&](const QString& e) { errore = e; };
    r.trova<QSlider>("Tempo_SLI")->setValue(10);
    r.cliccaNellaScena(110, 99);
    r.clicca("SalvaFotogramma_BTN");
    EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
    QImage salvata;
    ASSERT_TRUE(salvata.load(file));
    EXPECT_EQ(salvata.size(), r.vista()->viewport()->size());

    // The same picture as the command's frame of that instant, vehicle, size and view.
    RichiestaFotogramma q;
    q.Istante = 10;
    q.Veicolo = "1";
    q.Dimensione = r.vista()->viewport()->size();
    q.Vista = r.vista()->mapToScene(r.vista()->viewport()->rect()).boundingRect();
    EXPECT_EQ(salvata.convertToFormat(QImage::Format_RGB32), fotogrammaAnimazione(r.menu.sessione(), q));

    // A name without an extension gets ".png".
    r.animazione.chiediFileFotogramma = [&] { return QString::fromStdString(dir.file("senza")); };
    r.clicca("SalvaFotogramma_BTN");
    EXPECT_TRUE(std::filesystem::exists(dir.file("senza.png")));

    r.animazione.chiediFileFotogramma = [] { return QString(); };
    std::filesystem::remove(file.toStdString());
    r.clicca("SalvaFotogramma_BTN");
    EXPECT_FALSE(std::filesystem::exists(file.toStdString())) << "cancelled";
}

// A SUMO run as a user opens it from the table: the row names its vehicle by its SUMO id, and
// the replay it opens selects that vehicle and names it the same way.
TEST(AnimazioneUi, SumoRowOpensItsVehicleNamedByItsId)
{
    TMenuGEN menu;
    TAnimazione animazione{&menu};
    FinestreSecondarie f;
    f.Animazione = &animazione;
    menu.impostaFinestre(f);
    Sessione& s = menu.sessione();
    s.Campi.NonMostrareLaTabella = false;
    s.Simulatore.FileTipi = {std::string(LP_TEST_DATA) + "/sumo/rotatoria.rou.xml"};
    caricaTraiettorieFcd(s, std::string(LP_TEST_DATA) + "/sumo/fcd/rotatoria.xml.gz");
    analisiSingola(s);
    menu.aggiornaDaSessione();
    auto* tabella = menu.findChild<QTableView*>("Tabella_TXT");
    ASSERT_NE(tabella, nullptr);
    ASSERT_GT(tabella->model()->rowCount(), 0);
    const QString nome = tabella->model()->index(0, 2).data().toString();
    ASSERT_TRUE(nome.startsWith("f")) << nome.toStdString();

    menu.Tabella_TXTDblClick(0);
    EXPECT_TRUE(animazione.isVisible());
    EXPECT_EQ(s.Dataset.nomeDaChiave(animazione.selezionato()), nome.toStdString());
    const QString selezione = animazione.findChild<QLabel*>("Selezione_LAB")->text();
    EXPECT_TRUE(selezione.startsWith("Vehicle " + nome + " ")) << selezione.toStdString();
}
