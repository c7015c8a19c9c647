#include "analyses/AnalisiZone.h"
#include "analyses/Sessione.h"
#include "base/NumberFormat.h"
#include "DialoghiFinti.h"
#include "Mouse.h"
#include "ui/Dettaglio_Aree.h"
#include "ui/Dettaglio_Aree_Proprieta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace {

/// A zones window on its own session, with dialogs answered by the test.
struct Finestra {
    Sessione s;
    TDettaglioAree w{nullptr};
    TDettaglioAree_Proprieta proprieta{nullptr};
    DialoghiFinti finti;
    std::optional<QString>& rispostaFile = finti.risposta;

    Finestra()
    {
        w.setDialoghi(finti);
        w.setSessione(&s);
        w.setProprieta(&proprieta);
        w.resize(900, 600);
        w.show();
        QApplication::processEvents();
    }

    QStringList messaggi() const { return finti.testi(QMessageBox::Information); }
    /// The errors of the window and of its settings dialog.
    QStringList errori() const { return finti.testi(QMessageBox::Warning); }

    template <typename T>
    T* trova(const char* nome) { return w.findChild<T*>(nome); }

    void clic(const char* bottone)
    {
        QToolButton* b = trova<QToolButton>(bottone);
        ASSERT_NE(b, nullptr) << bottone;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    /// Adds zones to the session and draws them as the window does after an import.
    void zone(std::vector<Zona> zone)
    {
        s.Zone = std::move(zone);
        w.setSessione(&s);
    }
};

} // namespace

TEST(DettaglioAree, LayoutHasTheToolbarFieldsProgressBarAndTable)
{
    Finestra f;
    EXPECT_EQ(f.w.windowTitle(), "Aree di dettaglio");
    const std::pair<const char*, const char*> bottoni[] = {
        {"ImpostaAnalisiPrecedente_IMG", "Previous analysis"}, {"ImportaZone_IMG", "Import zones"},
        {"SalvaZone_IMG", "Save zones"}, {"EliminaTutteLeZone_IMG", "Clear zones"},
        {"AggiungiZona_IMG", "Add zone"}, {"RettificaZone_IMG", "Fix zone"},
        {"AnalizzaZone_IMG", "Analyze zones"}, {"SalvaTabella_IMG", "Save table"},
        {"EsportaPerStatistica_IMG", "Export"}};
    for (const auto& [nome, didascalia] : bottoni) {
        QToolButton* b = f.trova<QToolButton>(nome);
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_EQ(b->text(), didascalia);
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
    EXPECT_EQ(f.trova<QLineEdit>("LatoArea_TXT")->text(), "5");
    EXPECT_EQ(f.trova<QLineEdit>("scala_TXT")->text(), "2");
    EXPECT_EQ(f.trova<QLineEdit>("deltaTempo_TXT")->text(), "1");
    EXPECT_EQ(f.trova<QCheckBox>("AnalizzaFlussi_CHK")->text(), "Flow Sum");
    EXPECT_FALSE(f.trova<QCheckBox>("AnalizzaFlussi_CHK")->isChecked());
    EXPECT_EQ(f.trova<QProgressBar>("barra")->orientation(), Qt::Vertical);
    EXPECT_EQ(f.trova<QTableWidget>("Tabella_Zone_TXT")->columnCount(), 17);
    EXPECT_NE(f.trova<QScrollArea>("Disegno_SCR"), nullptr);
    EXPECT_NE(f.trova<QLabel>("Disegno_IMG"), nullptr);

    // "Details areas" copies grid size and scale, not dT.
    f.trova<QLineEdit>("deltaTempo_TXT")->setText("0,5");
    f.w.mostraDaMenu("2,5", "4");
    EXPECT_EQ(f.s.CampiZone.LatoArea_TXT, "2,5");
    EXPECT_EQ(f.s.CampiZone.scala_TXT, "4");
    EXPECT_EQ(f.s.CampiZone.deltaTempo_TXT, "0,5");
}

TEST(DettaglioAree, AddZoneIsFiveCellsAtTheMiddleOfTheVisibleDrawing)
{
    Finestra f;
    f.clic("AggiungiZona_IMG");
    ASSERT_EQ(f.s.Zone.size(), 1u);
    const int larghezza = f.trova<QScrollArea>("Disegno_SCR")->viewport()->width();
    const Zona& z = f.s.Zone[0];
    EXPECT_EQ(z.X, int(std::nearbyint(larghezza * 0.5f)));
    EXPECT_EQ(z.Y, 0);
    EXPECT_EQ(z.Larghezza, 50);
    EXPECT_EQ(z.Altezza, 50);
    EXPECT_EQ(z.Nome.size(), 8u);  // hh:mm:ss
    EXPECT_EQ(f.w.formaZona(0)->geometry(), QRect(z.X, 0, 50, 50));
    EXPECT_EQ(f.w.formaZona(0)->toolTip().toStdString(), z.Nome);
    EXPECT_EQ(f.w.etichettaZona(0)->pos(), QPoint(int(std::nearbyint(larghezza * 0.5f + 3)), 13));

    // "Fix zone" places the label at the 3-pixel offset.
    f.clic("RettificaZone_IMG");
    EXPECT_EQ(f.w.etichettaZona(0)->pos(), QPoint(f.s.Zone[0].X + 3, 3));

    f.trova<QLineEdit>("scala_TXT")->setText("due");
    f.clic("AggiungiZona_IMG");
    EXPECT_EQ(f.s.Zone.size(), 1u);
    ASSERT_EQ(f.errori().size(), 1);
    EXPECT_TRUE(f.errori()[0].contains("Graphic drawing scale")) << f.errori()[0].toStdString();
}

TEST(DettaglioAree, DraggingMovesTheCentreUnderThePointer)
{
    Finestra f;
    f.zone({Zona{"Incrocio", 40, 40, 100, 60}});
    QWidget* forma = f.w.formaZona(0);
    QTest::mousePress(forma, Qt::LeftButton, Qt::NoModifier, QPoint(80, 50));
    EXPECT_EQ(f.w.ZonaSelezionata, "Incrocio");
    muoviMouse(forma, QPoint(80, 50), Qt::LeftButton);
    EXPECT_EQ(f.s.Zone[0].X, 70);
    EXPECT_EQ(f.s.Zone[0].Y, 60);
    EXPECT_EQ(forma->pos(), QPoint(70, 60));
    EXPECT_EQ(f.w.etichettaZona(0)->pos(), QPoint(73, 63));
    QTest::mouseRelease(forma, Qt::LeftButton, Qt::NoModifier, QPoint(80, 50));

    // Without the left button nothing moves.
    muoviMouse(forma, QPoint(0, 0), Qt::NoButton);
    muoviMouse(forma, QPoint(0, 0), Qt::RightButton);
    EXPECT_EQ(f.s.Zone[0].X, 70);

    // Dragging by the label moves its zone.
    QLabel* etichetta = f.w.etichettaZona(0);
    muoviMouse(etichetta, QPoint(47, 27), Qt::LeftButton);  // pointer at (120, 90) in the drawing
    EXPECT_EQ(f.s.Zone[0].X, 70);
    EXPECT_EQ(f.s.Zone[0].Y, 60);
    muoviMouse(etichetta, QPoint(57, 27), Qt::LeftButton);
    EXPECT_EQ(f.s.Zone[0].X, 80);
}

TEST(DettaglioAree, DraggingAZoneNamedLikeAnEarlierOneMovesTheEarlierLabel)
{
    Finestra f;
    f.zone({Zona{"Doppia", 0, 0, 20, 20}, Zona{"doppia", 200, 200, 20, 20}});
    muoviMouse(f.w.formaZona(1), QPoint(10, 10), Qt::LeftButton);
    EXPECT_EQ(f.w.formaZona(1)->pos(), QPoint(200, 200));
    muoviMouse(f.w.formaZona(1), QPoint(15, 10), Qt::LeftButton);
    EXPECT_EQ(f.s.Zone[1].X, 205);
    EXPECT_EQ(f.w.etichettaZona(0)->pos(), QPoint(208, 203));
    EXPECT_EQ(f.w.etichettaZona(1)->pos(), QPoint(203, 203));
    EXPECT_EQ(f.s.Zone[0].X, 0);
}

TEST(DettaglioAree, PopUpDeletesTheFirstZoneOfThePressedName)
{
    Finestra f;
    f.zone({Zona{"A", 0, 0, 20, 20}, Zona{"B", 50, 0, 20, 20}, Zona{"b", 100, 0, 20, 20}});
    QTest::mousePress(f.w.formaZona(2), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(f.w.ZonaSelezionata, "b");
    QMenu* menu = f.trova<QMenu>("Menu_Zone_MEN");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QAction* elimina = menu->findChild<QAction*>("Elimina_Zona_MEN");
    ASSERT_NE(elimina, nullptr);
    EXPECT_EQ(elimina->text(), "Delete zone");
    EXPECT_EQ(menu->findChild<QAction*>("Ridimensiona_Zona_MEN")->text(), "Set dimension");
    menu->close();
    elimina->trigger();
    ASSERT_EQ(f.s.Zone.size(), 2u);
    EXPECT_EQ(f.s.Zone[1].X, 100);  // "B" went, as the first zone named "b"
    EXPECT_EQ(f.w.formaZona(1)->pos(), QPoint(100, 0));
    EXPECT_EQ(f.w.formaZona(2), nullptr);

    f.w.ZonaSelezionata = "Z";
    elimina->trigger();
    EXPECT_EQ(f.s.Zone.size(), 2u);
    menu->findChild<QAction*>("Ridimensiona_Zona_MEN")->trigger();
    EXPECT_FALSE(f.proprieta.isVisible());
    EXPECT_EQ(f.messaggi(), QStringList({"No zone is selected", "No zone is selected"}));

    f.clic("EliminaTutteLeZone_IMG");
    EXPECT_TRUE(f.s.Zone.empty());
    EXPECT_EQ(f.w.formaZona(0), nullptr);
}

TEST(DettaglioAree, SetDimensionEditsTheZoneInMetres)
{
    Finestra f;
    f.s.Formato = NumberFormat::Comma;
    f.zone({Zona{"Incrocio", 100, 41, 30, 20}, Zona{"Altra", 0, 0, 10, 10}});
    QTest::mousePress(f.w.formaZona(0), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    f.trova<QMenu>("Menu_Zone_MEN")->close();
    f.w.findChild<QAction*>("Ridimensiona_Zona_MEN")->trigger();
    ASSERT_TRUE(f.proprieta.isVisible());
    EXPECT_EQ(f.proprieta.windowTitle(), "Zone settings");
    EXPECT_EQ(f.proprieta.IndiceZona, 0);
    auto campo = [&](const char* nome) { return f.proprieta.findChild<QLineEdit*>(nome); };
    EXPECT_EQ(campo("Nome_TXT")->text(), "Incrocio");
    EXPECT_EQ(campo("X_TXT")->text(), "50");
    EXPECT_EQ(campo("Y_TXT")->text(), "20,5");
    EXPECT_EQ(campo("Larghezza_TXT")->text(), "15");
    EXPECT_EQ(campo("Altezza_TXT")->text(), "10");

    // A bad field keeps the dialog open and the zone as it was.
    campo("Larghezza_TXT")->setText("largo");
    QTest::mouseClick(f.proprieta.findChild<QPushButton*>("Conferma_BTN"), Qt::LeftButton);
    EXPECT_TRUE(f.proprieta.isVisible());
    EXPECT_EQ(f.errori().size(), 1);
    EXPECT_EQ(f.s.Zone[0].Larghezza, 30);

    campo("Nome_TXT")->setText("Piazza");
    campo("Larghezza_TXT")->setText("25");
    QTest::mouseClick(f.proprieta.findChild<QPushButton*>("Conferma_BTN"), Qt::LeftButton);
    EXPECT_FALSE(f.proprieta.isVisible());
    EXPECT_EQ(f.s.Zone[0].Nome, "Piazza");
    EXPECT_EQ(f.s.Zone[0].Larghezza, 50);
    EXPECT_EQ(f.w.formaZona(0)->geometry(), QRect(100, 41, 50, 20));
    EXPECT_EQ(f.w.etichettaZona(0)->geometry(), QRect(100, 41, 50, 20));
    EXPECT_EQ(f.w.etichettaZona(0)->text(), "Piazza");

    f.proprieta.apri(1);
    campo("X_TXT")->setText("99");
    QTest::mouseClick(f.proprieta.findChild<QPushButton*>("Annulla_BTN"), Qt::LeftButton);
    EXPECT_FALSE(f.proprieta.isVisible());
    EXPECT_EQ(f.s.Zone[1].X, 0);
}

TEST(DettaglioAree, ClearThenAnalyzeShowsOnlyTheHeadingRows)
{
    Finestra f;
    f.zone({Zona{"A", 0, 0, 20, 20}});
    f.clic("EliminaTutteLeZone_IMG");
    f.clic("AnalizzaZone_IMG");
    EXPECT_TRUE(f.errori().isEmpty()) << f.errori().join("\n").toStdString();
    QTableWidget* t = f.trova<QTableWidget>("Tabella_Zone_TXT");
    EXPECT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), "Zone_Name");
    EXPECT_EQ(t->item(0, 13)->text(), "Dead+Injured");
    EXPECT_EQ(t->item(2, 16)->text(), "[s]");
    ASSERT_EQ(f.messaggi().size(), 1);
    EXPECT_TRUE(f.messaggi()[0].startsWith("Work time: ")) << f.messaggi()[0].toStdString();
    EXPECT_EQ(f.messaggi()[0].size(), QString("Work time: 00:00:00").size());
}

TEST(DettaglioAree, SaveImportAndPreviousAnalysisGoThroughTheDialogs)
{
    QTemporaryDir dir;
    Finestra f;
    f.zone({Zona{"Incrocio", 104, 95, 26, 44}});
    f.rispostaFile = dir.filePath("zone.zon");
    f.clic("SalvaZone_IMG");
    EXPECT_EQ(f.w.formaZona(0)->geometry(), QRect(100, 100, 30, 40));  // snapped before saving

    f.clic("EliminaTutteLeZone_IMG");
    f.trova<QLineEdit>("scala_TXT")->setText("4");
    f.clic("ImportaZone_IMG");
    EXPECT_TRUE(f.errori().isEmpty()) << f.errori().join("\n").toStdString();
    EXPECT_EQ(f.trova<QLineEdit>("scala_TXT")->text(), "2");
    ASSERT_EQ(f.s.Zone.size(), 1u);
    EXPECT_EQ(f.w.formaZona(0)->geometry(), QRect(100, 100, 30, 40));
    EXPECT_EQ(f.w.etichettaZona(0)->pos(), QPoint(103, 103));

    QImage griglia(320, 240, QImage::Format_RGB32);
    griglia.fill(Qt::white);
    ASSERT_TRUE(griglia.save(dir.filePath("Aree collisioni Totale 3  L.0.png")));
    f.rispostaFile = dir.filePath("Aree collisioni Totale 3  L.0.png");
    f.clic("ImpostaAnalisiPrecedente_IMG");
    ASSERT_FALSE(f.messaggi().isEmpty());
    EXPECT_TRUE(f.messaggi()[0].startsWith("Seleziona il file di una griglia qualsiasi"));
    EXPECT_EQ(f.s.CartellaAnalisiPrecedente, dir.path().toStdString());
    EXPECT_EQ(f.trova<QLabel>("Disegno_IMG")->size(), QSize(320, 240));

    // A cancelled save writes nothing and changes nothing.
    f.rispostaFile.reset();
    f.clic("SalvaTabella_IMG");
    EXPECT_TRUE(f.errori().isEmpty());
}


// A folder holding the grids of two analyses: the window asks which to read, and reads it.
TEST(DettaglioAree, AnalyzeAsksWhichGridsWhenTheFolderHoldsSeveralSets)
{
    QTemporaryDir dir;
    // Two 2 x 2 grids of 5 m cells: one collision per cell in "2,5  L.100", two in "4  L.0".
    for (const auto& [insieme, valore] : {std::pair<std::string, std::string>{"2,5  L.100", "1,0"}, {"4  L.0", "2,0"}}) {
        for (const FileGrigliaZone* g : {&FileGrigliaQuantita[0], &FileGrigliaQuantita[1], &FileGrigliaQuantita[2],
                                         &FileGrigliaQuantita[3], &FileGrigliaQuantita[4], &FileGrigliaQuantita[5],
                                         &FileGrigliaQuantita[6], &FileGrigliaCollisioni}) {
            QFile f(dir.filePath(QString::fromStdString(nomeFileGriglia(*g, insieme))));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromStdString("Total\t0\t5\n0\t" + valore + "\t" + valore + "\n5\t" + valore + "\t" +
                                              valore + "\n"));
        }
    }
    Finestra f;
    f.s.Formato = NumberFormat::Comma;
    f.s.CartellaAnalisiPrecedente = dir.path().toStdString();
    f.finti.rispostaVoce = "4  L.0";
    f.zone({Zona{"A", 0, 0, 20, 20}});
    f.clic("AnalizzaZone_IMG");
    EXPECT_TRUE(f.errori().isEmpty()) << f.errori().join("\n").toStdString();
    ASSERT_EQ(f.finti.vociOfferte.size(), 1u);
    EXPECT_EQ(f.finti.vociOfferte[0], (QStringList{"2,5  L.100", "4  L.0"}));
    QTableWidget* t = f.trova<QTableWidget>("Tabella_Zone_TXT");
    ASSERT_EQ(t->rowCount(), 4);
    EXPECT_EQ(t->item(3, 14)->text(), "8");

    // Cancelled: an error naming the sets, the table as it was.
    f.finti.rispostaVoce.reset();
    f.clic("AnalizzaZone_IMG");
    ASSERT_EQ(f.errori().size(), 1);
    EXPECT_TRUE(f.errori()[0].contains("\"2,5  L.100\", \"4  L.0\"")) << f.errori()[0].toStdString();
    EXPECT_EQ(t->item(3, 14)->text(), "8");
}

// Each save dialog says what it saves, and the window then says what was written and where.
TEST(DettaglioAree, SavesNameWhatTheyWriteAndWhere)
{
    QTemporaryDir dir;
    Finestra f;
    f.zone({Zona{"Incrocio", 100, 100, 30, 40}});
    struct Caso {
        const char* bottone;
        const char* file;
        const char* titolo;
        const char* stato;
    };
    const Caso casi[] = {
        {"SalvaZone_IMG", "zone.zon", "Save zones", "Zones saved to "},
        {"SalvaTabella_IMG", "tabella.txt", "Save the zone table", "Zone table saved to "},
        {"EsportaPerStatistica_IMG", "statistica.txt", "Export the zone table for statistics",
         "Zone table for statistics saved to "},
    };
    for (const Caso& c : casi) {
        f.finti.dialoghi.clear();
        f.rispostaFile = dir.filePath(c.file);
        f.clic(c.bottone);
        ASSERT_TRUE(f.errori().isEmpty()) << c.bottone << ": " << f.errori().join("\n").toStdString();
        ASSERT_EQ(f.finti.dialoghi.size(), 1u) << c.bottone;
        EXPECT_EQ(f.finti.dialoghi[0].titolo, c.titolo);
        EXPECT_TRUE(QFile::exists(dir.filePath(c.file))) << c.bottone;
        EXPECT_EQ(f.trova<QLabel>("Stato_LAB")->text(), c.stato + QDir::toNativeSeparators(dir.filePath(c.file)));
    }
}

// What the zones window shows is readable without dragging anything: whole zone names and
// headings, the result rows after an analysis, toolbar captions on one line.
TEST(DettaglioAree, NamesHeadingsAndResultRowsShowWhole)
{
    Finestra f;
    f.clic("AggiungiZona_IMG");
    ASSERT_EQ(f.s.Zone.size(), 1u);
    QLabel* etichetta = f.w.etichettaZona(0);
    EXPECT_GE(etichetta->width(), etichetta->fontMetrics().horizontalAdvance(etichetta->text()))
        << etichetta->text().toStdString();

    f.clic("EliminaTutteLeZone_IMG");
    f.clic("AnalizzaZone_IMG");
    QTableWidget* t = f.trova<QTableWidget>("Tabella_Zone_TXT");
    ASSERT_GT(t->rowCount(), 0);
    QApplication::processEvents();
    EXPECT_GE(t->viewport()->height(), t->verticalHeader()->length());
    for (int c = 0; c < t->columnCount(); ++c) {
        const QTableWidgetItem* titolo = t->horizontalHeaderItem(c);
        if (!titolo) continue;
        EXPECT_GE(t->columnWidth(c), t->horizontalHeader()->fontMetrics().horizontalAdvance(titolo->text()))
            << titolo->text().toStdString();
    }

    int altezza = -1;
    for (QToolButton* b : f.w.findChildren<QToolButton*>()) {
        EXPECT_EQ(b->iconSize(), QSize(32, 32)) << b->objectName().toStdString();
        if (altezza < 0) altezza = b->height();
        EXPECT_EQ(b->height(), altezza) << b->objectName().toStdString();
    }
}

// With a dataset loaded, "Details areas" proposes its time step for dT while the field still
// holds the default; a value the user typed stays.
TEST(DettaglioAree, DeltaTimeProposesTheDatasetsStep)
{
    struct Caso {
        const char* digitato;
        const char* atteso;
    };
    for (const Caso& c : {Caso{"1", "0,5"}, Caso{"2", "2"}}) {
        Finestra f;
        f.s.Formato = NumberFormat::Comma;
        f.s.Dataset.Istanti.resize(4);
        for (size_t i = 0; i < 4; ++i) {
            Veicolo v;
            v.Identificativo = 1;
            v.Istante = 0.5 * double(i);
            f.s.Dataset.Istanti[i].Voci.push_back({"1", v});
        }
        f.trova<QLineEdit>("deltaTempo_TXT")->setText(c.digitato);
        f.w.mostraDaMenu("5", "2");
        EXPECT_EQ(f.trova<QLineEdit>("deltaTempo_TXT")->text(), c.atteso) << c.digitato;
    }
}
