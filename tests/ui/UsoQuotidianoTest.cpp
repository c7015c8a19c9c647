// The main window as a user meets it: what a load and a run leave on screen, stopping a run,
// and commands that have nothing to work on.
#include "DialoghiFinti.h"
#include "analyses/Comandi.h"
#include "ui/Aree_di_Energia_Totale.h"
#include "ui/DialoghiQt.h"
#include "ui/MenuGE.h"

#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

/// A KESTREL table with `istanti` instants 0.5 s apart: vehicle 7 drives at 36 km/h along
/// the line y = `y` towards vehicle 8, which stands 30 m ahead; both 4 m x 2 m.
void scriviDataset(const QString& path, double y, int istanti)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&f);
    out << "Prova\n"
        << "istante\tidentificativo\tVelocità\tVehicle_Width\tVehicle_Height\tVehicle_RotationAngle\t"
           "Vehicle_Corner_TopLeft_X\tVehicle_Corner_TopLeft_Y\tVehicle_Corner_TopRight_X\tVehicle_Corner_TopRight_Y\t"
           "Vehicle_Corner_BottomRight_X\tVehicle_Corner_BottomRight_Y\tVehicle_Corner_BottomLeft_X\tVehicle_Corner_BottomLeft_Y\n"
        << "[s]\t[]\t[km/h]\t[m]\t[m]\t[°]\t[m]\t[m]\t[m]\t[m]\t[m]\t[m]\t[m]\t[m]\n";
    auto numero = [](double v) { return QString::number(v).replace('.', ','); };
    auto veicolo = [&](double t, int id, double velocita, double x) {
        out << numero(t) << '\t' << id << '\t' << numero(velocita) << "\t4\t2\t0\t" << numero(x) << '\t'
            << numero(y + 1) << '\t' << numero(x + 4) << '\t' << numero(y + 1) << '\t' << numero(x + 4) << '\t'
            << numero(y - 1) << '\t' << numero(x) << '\t' << numero(y - 1) << '\n';
    };
    for (int i = 0; i < istanti; ++i) {
        const double t = 0.5 * i;
        // Vehicle 7 loops over the same 30 m so that it keeps heading for vehicle 8.
        veicolo(t, 7, 36, 10 + 5 * (i % 5));
        veicolo(t, 8, 0, 40);
    }
}

/// The rows of `image` in [da, a) that hold a pixel other than white.
int righeDisegnate(const QImage& image, int da, int a)
{
    int n = 0;
    for (int y = std::max(da, 0); y < std::min(a, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++n;
                break;
            }
    return n;
}

class UsoQuotidianoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<TMenuGEN>();
        aree = new TAreeDiEnergiaTotale(w.get());
        FinestreSecondarie f;
        f.AreeDiEnergiaTotale = aree;
        w->impostaFinestre(f);
        w->setDialoghi(finti);
    }

    void attiva(const char* nome)
    {
        QAction* azione = w->findChild<QAction*>(nome);
        ASSERT_NE(azione, nullptr) << nome;
        azione->trigger();
    }

    void apri(const char* voce, const QString& path)
    {
        finti.risposta = path;
        attiva(voce);
    }

    QString statoMostrato() const { return w->statusBar()->currentMessage(); }
    QString caricato() const { return w->findChild<QLabel*>("Caricato_LAB")->text(); }
    QCheckBox* casellaFerma() const { return w->findChild<QCheckBox*>("FermaAnalisi_CHK"); }

    /// Ticks "Stop analysis" as a user would, as soon as the running command lets events through.
    void fermaAlPrimoEvento()
    {
        QTimer::singleShot(0, w.get(), [this] {
            QCheckBox* box = casellaFerma();
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        });
    }

    DialoghiFinti finti;
    std::unique_ptr<TMenuGEN> w;
    TAreeDiEnergiaTotale* aree = nullptr;
    QTemporaryDir dir;
};

} // namespace

// A pooled run draws every dataset onto one collision drawing over the network, as it does the
// drift drawing; loading the next dataset must not wipe what the earlier ones drew. The datasets
// lie in separate bands: the second reaches further, so its load enlarges the drawing; the third
// is smaller, and its load must not crop what the others drew.
TEST_F(UsoQuotidianoTest, PooledRunDrawingKeepsTheNetworkAndEveryDatasetsDots)
{
    scriviDataset(dir.filePath("a.txt"), 11, 12);
    scriviDataset(dir.filePath("b.txt"), 41, 12);
    scriviDataset(dir.filePath("c.txt"), 4, 12);
    apri("CaricaTraiettorie_KESTREL_MEN", dir.filePath("a.txt"));
    apri("Carica_Ostacoli_MEN", QString(LP_TEST_DATA) + "/rete.txt");
    attiva("Analisi_multipla_MEN");
    ASSERT_TRUE(finti.messaggi.empty()) << finti.messaggi[0].testo.toStdString();

    const Disegni& d = w->sessione().Disegni;
    // Scale 2: the bands are around rows 22, 82 and 8, the network's link from (0, 0) to
    // (10, 2) m in rows 0 to 4.
    for (const QImage* image : {&d.Sbandamenti_IMG, &d.Disegno_IMG}) {
        const char* nome = image == &d.Disegno_IMG ? "collision drawing" : "drift drawing";
        EXPECT_GT(righeDisegnate(*image, 0, 5), 0) << nome << ": network";
        EXPECT_GT(righeDisegnate(*image, 14, 31), 0) << nome << ": first dataset";
        EXPECT_GT(righeDisegnate(*image, 74, 91), 0) << nome << ": second dataset";
        EXPECT_GT(righeDisegnate(*image, 5, 13), 0) << nome << ": third dataset";
    }
    // The saved drawing is the one on screen.
    const QImage salvata(dir.filePath("Tabelle/Collisioni 3 L.0.png"));
    ASSERT_FALSE(salvata.isNull());
    EXPECT_EQ(salvata.convertToFormat(QImage::Format_RGB32), d.Disegno_IMG.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(w->findChild<QLabel*>("Disegno_IMG")->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              d.Disegno_IMG.convertToFormat(QImage::Format_RGB32));
}

// A stop is one click on the box, in every run: the box is cleared when a run starts. A stopped
// run says so, leaves the bar where it stopped and opens no result window; a finished one does.
TEST_F(UsoQuotidianoTest, StopIsOneClickAndAStoppedRunSaysInterrupted)
{
    scriviDataset(dir.filePath("a.txt"), 11, 60);
    apri("CaricaTraiettorie_KESTREL_MEN", dir.filePath("a.txt"));
    QProgressBar* barra = w->findChild<QProgressBar*>("barra");

    for (int volta = 1; volta <= 2; ++volta) {
        fermaAlPrimoEvento();
        attiva("Analisi_singola_MEN");
        EXPECT_TRUE(finti.messaggi.empty()) << volta;
        EXPECT_TRUE(statoMostrato().contains("interrupted")) << volta << ": " << statoMostrato().toStdString();
        EXPECT_LT(barra->value(), barra->maximum()) << volta;
        EXPECT_FALSE(aree->isVisible()) << volta;
        // Left ticked, as the user left it, until the next run starts.
        EXPECT_TRUE(casellaFerma()->isChecked()) << volta;
    }

    // Untouched, the next run goes to its end and shows its result window.
    attiva("Analisi_singola_MEN");
    EXPECT_FALSE(casellaFerma()->isChecked());
    EXPECT_FALSE(statoMostrato().contains("interrupted")) << statoMostrato().toStdString();
    EXPECT_EQ(barra->value(), barra->maximum());
    EXPECT_TRUE(aree->isVisible());
}

// After a load the status bar tells what is loaded; a failed load clears everything the last
// dataset's run left on screen, and the analyses then refuse to run, painting nothing.
TEST_F(UsoQuotidianoTest, LoadFeedbackAndNoRunWithoutADataset)
{
    scriviDataset(dir.filePath("a.txt"), 11, 12);
    apri("CaricaTraiettorie_KESTREL_MEN", dir.filePath("a.txt"));
    EXPECT_EQ(caricato(), "a: 12 instants, 2 vehicles, time step 0,5 s; network: 0 obstacles, 0 links");
    apri("Carica_Ostacoli_MEN", QString(LP_TEST_DATA) + "/rete.txt");
    EXPECT_TRUE(caricato().endsWith("network: 3 obstacles, 2 links")) << caricato().toStdString();
    attiva("Analisi_singola_MEN");
    ASSERT_TRUE(finti.messaggi.empty()) << finti.messaggi[0].testo.toStdString();
    const QString titolo = w->windowTitle();
    ASSERT_FALSE(w->findChild<QPlainTextEdit*>("Console_TXT")->toPlainText().isEmpty());

    // A file that is not a trajectory table: warned about by name, nothing of "a" stays.
    QFile rotto(dir.filePath("rotto.txt"));
    ASSERT_TRUE(rotto.open(QIODevice::WriteOnly));
    rotto.write("niente di utile\n");
    rotto.close();
    aree->hide();
    finti.messaggi.clear();
    apri("CaricaTraiettorie_KESTREL_MEN", rotto.fileName());
    ASSERT_EQ(finti.messaggi.size(), 1u);
    EXPECT_TRUE(finti.messaggi[0].testo.contains("rotto.txt") || finti.messaggi[0].testo.contains("colonne"))
        << finti.messaggi[0].testo.toStdString();
    EXPECT_NE(w->windowTitle(), titolo);
    EXPECT_FALSE(w->windowTitle().contains("rotto"));
    EXPECT_TRUE(w->findChild<QPlainTextEdit*>("Console_TXT")->toPlainText().isEmpty());
    EXPECT_TRUE(w->findChild<QLabel*>("Sbandamenti_IMG")->pixmap().isNull());
    EXPECT_TRUE(w->findChild<QLabel*>("Disegno_IMG")->pixmap().isNull());
    EXPECT_LE(w->findChild<QTableView*>("Tabella_TXT")->model()->rowCount(), 1);
    EXPECT_TRUE(caricato().startsWith("No dataset loaded")) << caricato().toStdString();

    for (const char* voce : {"Analisi_singola_MEN", "Analisi_multipla_MEN"}) {
        finti.messaggi.clear();
        attiva(voce);
        ASSERT_EQ(finti.messaggi.size(), 1u) << voce;
        EXPECT_TRUE(finti.messaggi[0].testo.contains("no dataset is loaded")) << voce;
        EXPECT_TRUE(w->sessione().AreeEnergia.Mappe[0].isNull()) << voce;
        EXPECT_TRUE(w->sessione().Disegni.Disegno_IMG.isNull()) << voce;
        EXPECT_FALSE(aree->isVisible()) << voce;
        EXPECT_FALSE(QDir(dir.filePath("Tabelle")).exists()) << voce;
    }
}

// The open dialog the window keeps does not propose the file picked last (the trajectory file
// when the network is asked for next): its name field starts empty.
TEST_F(UsoQuotidianoTest, NetworkDialogDoesNotProposeTheTrajectoryFile)
{
    w->setDialoghi(dialoghiQt());
    auto* apri = w->findChild<QFileDialog*>("DialogoApri");
    ASSERT_NE(apri, nullptr);
    auto* nome = apri->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(nome, nullptr);
    apri->setDirectory(dir.path());
    apri->selectFile(dir.filePath("traiettorie.txt"));
    ASSERT_FALSE(nome->text().isEmpty());
    QString mostrato = "not shown";
    QTimer::singleShot(0, [&] {
        if (auto* modale = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            mostrato = modale->findChild<QLineEdit*>("fileNameEdit")->text();
            modale->reject();
        }
    });
    attiva("Carica_Ostacoli_MEN");
    EXPECT_EQ(mostrato, "");
}

// A network file in which nothing was recognised is no silent success.
TEST_F(UsoQuotidianoTest, NetworkWithoutObstaclesOrLinksIsWarnedAboutByName)
{
    QFile vuota(dir.filePath("non_una_rete.txt"));
    ASSERT_TRUE(vuota.open(QIODevice::WriteOnly));
    vuota.write("RETE\tx0\ty0\nstrada\t1\t2\n");
    vuota.close();
    apri("Carica_Ostacoli_MEN", vuota.fileName());
    ASSERT_EQ(finti.messaggi.size(), 1u);
    EXPECT_EQ(finti.messaggi[0].icona, QMessageBox::Warning);
    EXPECT_TRUE(finti.messaggi[0].testo.contains("non_una_rete.txt")) << finti.messaggi[0].testo.toStdString();
}

// A result window the user minimised comes back from its menu item.
TEST_F(UsoQuotidianoTest, MinimisedResultWindowComesBackFromItsMenu)
{
    aree->show();
    aree->showMinimized();
    ASSERT_TRUE(aree->isMinimized());
    attiva("Mostra_Aree_Energia_Totale_MEN");
    EXPECT_FALSE(aree->isMinimized());
    EXPECT_TRUE(aree->isVisible());
}

// The console lines up the summary's tab-separated columns, and at the window's first size it
// shows at least eight lines.
TEST_F(UsoQuotidianoTest, ConsoleLinesUpItsColumnsAndShowsEightLines)
{
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto* console = w->findChild<QPlainTextEdit*>("Console_TXT");
    EXPECT_GE(console->viewport()->height(), 8 * console->fontMetrics().lineSpacing());

    w->eseguiComando([&] {
        w->sessione().Console = {"Probabilita' [0.0-1.0]\tMin\tMedia", "Totale     :\t1234567,89\t2",
                                 "Morti.SenzaCinture\t0,001\t0,5"};
    });
    // Each column's cells start at the same x on every line.
    auto inizio = [&](int riga, int colonna) {
        QTextCursor c(console->document()->findBlockByNumber(riga));
        const QString testo = c.block().text();
        int pos = 0;
        for (int k = 0; k < colonna; ++k) pos = int(testo.indexOf('\t', pos)) + 1;
        c.setPosition(c.block().position() + pos);
        return console->cursorRect(c).left();
    };
    for (int colonna = 1; colonna <= 2; ++colonna)
        for (int riga = 1; riga < 3; ++riga)
            EXPECT_EQ(inizio(riga, colonna), inizio(0, colonna)) << "line " << riga << ", column " << colonna;
    // and after the widest cell of the column before it.
    EXPECT_GT(inizio(1, 2), inizio(1, 1) + console->fontMetrics().horizontalAdvance("1234567,89"));
}

// The dialog of fields offers each value in its own field and gives back what was typed in
// order; cancelled, it gives nothing.
TEST_F(UsoQuotidianoTest, FieldsDialogGivesBackWhatWasTyped)
{
    for (const bool accetta : {true, false}) {
        QStringList offerti;
        QTimer::singleShot(0, [&] {
            auto* modale = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modale) return;
            for (int k = 0; k < 2; ++k) {
                auto* campo = modale->findChild<QLineEdit*>(QString("Campo%1").arg(k));
                if (!campo) continue;
                offerti << campo->text();
                campo->setText(QString("typed %1").arg(k));
            }
            if (accetta) modale->accept();
            else modale->reject();
        });
        const std::optional<QStringList> scritti =
            dialoghiQt().campi(w.get(), "Export to GIS", "Why", {"First:", "Second:"}, {"one", ""});
        EXPECT_EQ(offerti, QStringList({"one", ""}));
        if (accetta) {
            ASSERT_TRUE(scritti.has_value());
            EXPECT_EQ(*scritti, QStringList({"typed 0", "typed 1"}));
        } else {
            EXPECT_FALSE(scritti.has_value());
        }
    }
}
