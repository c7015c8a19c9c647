#include "../CartelleConfronto.h"
#include "DialoghiFinti.h"
#include "base/NumberFormat.h"
#include "ui/Confronto.h"
#include "ui/MenuGE.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

void compila(TConfronto& w, const CartelleDesign& c)
{
    w.CartellaA_TXT->setText(QString::fromStdString(c.a.string()));
    w.ReteA_TXT->setText(QString::fromStdString(c.rete.string()));
    w.CartellaB_TXT->setText(QString::fromStdString(c.b.string()));
}

QString cella(QTableWidget* t, int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString(); }

} // namespace

TEST(TConfronto, ReachedFromTheAnalysisMenu)
{
    TMenuGEN menu;
    auto* azione = menu.findChild<QAction*>("ConfrontaDesign_MEN");
    ASSERT_NE(azione, nullptr);
    EXPECT_EQ(QString(azione->text()).remove(QChar('&')), "Compare designs…");  // less its mnemonic mark
    azione->trigger();
    auto* w = menu.findChild<TConfronto*>("Confronto");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->SalvaReport_BTN->isEnabled());
    EXPECT_EQ(w->Statistiche_TAB->columnCount(), 16);
    EXPECT_EQ(w->Metrica_LST->count(), 12);
    // The second time shows the same window.
    azione->trigger();
    EXPECT_EQ(menu.findChildren<TConfronto*>().size(), 1);
}

TEST(TConfronto, FolderPickersFillTheFields)
{
    TConfronto w;
    DialoghiFinti finti;
    w.setDialoghi(finti);
    w.sceltaCartella = [](const QString& titolo, const QString&) { return "/dati/" + titolo; };
    finti.risposta = "/reti/rete.txt";
    QTest::mouseClick(w.SfogliaA_BTN, Qt::LeftButton);
    QTest::mouseClick(w.SfogliaReteB_BTN, Qt::LeftButton);
    EXPECT_EQ(w.CartellaA_TXT->text(), "/dati/Design A folder");
    EXPECT_EQ(w.ReteB_TXT->text(), "/reti/rete.txt");
    ASSERT_EQ(finti.dialoghi.size(), 1u);
    EXPECT_EQ(finti.dialoghi[0].titolo, "Design B network");
    // A cancelled dialog leaves the field.
    w.sceltaCartella = [](const QString&, const QString&) { return QString(); };
    QTest::mouseClick(w.SfogliaA_BTN, Qt::LeftButton);
    EXPECT_EQ(w.CartellaA_TXT->text(), "/dati/Design A folder");
}

TEST(TConfronto, AFolderWithOneDatasetIsRefusedNamingTheDesign)
{
    const CartelleBConUnDataset cartelle;
    const CartellaTemporanea& lavoro = cartelle.lavoro;
    TConfronto w;
    DialoghiFinti finti;
    w.setDialoghi(finti);
    w.CartellaA_TXT->setText(QString::fromStdString((lavoro / "A").string()));
    w.CartellaB_TXT->setText(QString::fromStdString((lavoro / "B").string()));
    QTest::mouseClick(w.Esegui_BTN, Qt::LeftButton);
    const QStringList errori = finti.testi(QMessageBox::Warning);
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].contains("design B has 1 dataset")) << errori[0].toStdString();
    EXPECT_FALSE(w.SalvaReport_BTN->isEnabled());
    EXPECT_TRUE(w.Esegui_BTN->isEnabled());
}

TEST(TConfronto, StopEndsTheRunWithoutComparing)
{
    LP_NEEDS_SHARED_DATA(datiCondivisi() / "replications" / "kestrel");
    CartelleDesign c;
    TConfronto w;
    compila(w, c);
    // Clicked at the first moment the run lets the window handle its events.
    QTimer::singleShot(0, &w, [&] { QTest::mouseClick(w.Ferma_BTN, Qt::LeftButton); });
    w.Esegui_BTNClick();
    EXPECT_FALSE(w.risultato().has_value());
    EXPECT_TRUE(w.Stato_LBL->text().startsWith("Stopped")) << w.Stato_LBL->text().toStdString();
    EXPECT_FALSE(w.SalvaReport_BTN->isEnabled());
    EXPECT_FALSE(fs::exists(c.b / "Tabelle roundabout_seed43"));
}

// The window's table shows what the command line writes in Confronto.txt, digit for digit,
// and "Save report" writes the same file.
TEST(TConfronto, RunShowsTheCommandLinesNumbersAndSavesTheReport)
{
    LP_NEEDS_SHARED_DATA(datiCondivisi() / "replications" / "kestrel");
    CartelleDesign gui, cli;
    TConfronto w;
    DialoghiFinti finti;
    w.setDialoghi(finti);
    compila(w, gui);
    QTest::mouseClick(w.Esegui_BTN, Qt::LeftButton);
    ASSERT_TRUE(finti.messaggi.empty()) << finti.messaggi[0].testo.toStdString();
    ASSERT_TRUE(w.risultato().has_value());
    EXPECT_TRUE(w.SalvaReport_BTN->isEnabled());

    QProcess p;
    p.start(LP_CLI_BIN, {"compare", "--a", QString::fromStdString(cli.a.string()), "--network-a",
                         QString::fromStdString(cli.rete.string()), "--b", QString::fromStdString(cli.b.string())});
    ASSERT_TRUE(p.waitForFinished(600000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const std::vector<std::string> righe = leggiRighe(cli.lavoro / "Confronto" / "Confronto.txt");
    ASSERT_EQ(righe.size(), 13u);
    for (int r = 0; r < 12; ++r) {
        const std::vector<std::string> campi = NumberFormat::splitFields(righe[size_t(r) + 1]);
        for (int col = 0; col < 16; ++col)
            EXPECT_EQ(cella(w.Statistiche_TAB, r, col).toStdString(), campi[size_t(col)]) << "row " << r << " column " << col;
    }

    // The chart follows the chosen metric.
    w.Metrica_LST->setCurrentIndex(3);
    EXPECT_EQ(w.Grafico->chart()->title(), "Collisioni");
    EXPECT_EQ(w.Grafico->chart()->series().size(), 1);

    const fs::path report = gui.lavoro / "Report";
    w.sceltaCartella = [&](const QString&, const QString& iniziale) {
        EXPECT_EQ(fs::path(iniziale.toStdString()), gui.lavoro / "Confronto");
        return QString::fromStdString(report.string());
    };
    QTest::mouseClick(w.SalvaReport_BTN, Qt::LeftButton);
    EXPECT_EQ(leggiRighe(report / "Confronto.txt"), righe);
    EXPECT_TRUE(fs::exists(report / "Confronto.pdf"));
    EXPECT_TRUE(fs::exists(report / "Confronto - Collisioni.png"));
}
