#include "analyses/Sessione.h"
#include "base/NumberFormat.h"
#include "DialoghiFinti.h"
#include "ui/Frequenz.h"
#include "ui/Scala_Legenda.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <fstream>

namespace {

/// Answers the save dialog with a fixed name and records the messages.
class InterazioneProva : public Interazione {
public:
    void messaggio(const std::string& text) override { messaggi.push_back(text); }
    std::optional<std::string> chiediFileSalvataggio(const std::string&, const std::string& filter,
                                                     const std::string& proposed) override
    {
        filtri.push_back(filter + " " + proposed);
        return risposta;
    }
    std::vector<std::string> messaggi, filtri;
    std::optional<std::string> risposta;
};

QString cella(QTableWidget* t, int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString(); }

QStringList colonna(QTableWidget* t, int c)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r) out << cella(t, r, c);
    return out;
}

} // namespace

TEST(TFrequenze, ButtonsTableAndChartLayout)
{
    TFrequenze w(nullptr);
    const std::pair<const char*, const char*> bottoni[] = {
        {"Apri_BTN", "Open frequencies dataset"}, {"Analisi_BTN", "Analyze"},
        {"SoglieUniformi_BTN", "Uniform thresholds"}, {"SoglieBase_BNT", "Default thresholds"},
        {"Aggiungi_BTN", "Add row"}, {"EliminaRiga_BTN", "Delete row"},
        {"Pulisci_BTN", "Clean table"}, {"Copia_BTN", "Copy table"}};
    for (const auto& [nome, testo] : bottoni) {
        auto* b = w.findChild<QPushButton*>(nome);
        ASSERT_TRUE(b) << nome;
        EXPECT_EQ(b->text(), testo);
    }
    EXPECT_EQ(w.windowTitle(), "Frequency");
    EXPECT_EQ(w.Soglie_TAB->rowCount(), 6);
    EXPECT_EQ(w.Soglie_TAB->horizontalHeaderItem(0)->text(), "Frequenza");
    EXPECT_EQ(w.Soglie_TAB->horizontalHeaderItem(1)->text(), "% Frequenza");
    EXPECT_EQ(w.Soglie_TAB->horizontalHeaderItem(2)->text(), "Soglia");
    EXPECT_EQ(w.Min_TXT->text(), "0");
    EXPECT_EQ(w.Max_TXT->text(), "0");
    EXPECT_EQ(w.Grafico->chart()->title(), "Frequency");
    QStringList voci;
    for (QAction* a : w.Salva_MEN->actions()) voci << a->text();
    EXPECT_EQ(voci, (QStringList{"Salva Grafici", "Salva Tabella", "Salva Tutto"}));
}

TEST(TFrequenze, OpenAnalyzeCopyAndSaveAll)
{
    QTemporaryDir dir;
    const QString tabella = dir.filePath("Occorrenze - Energia 3 L.0.txt");
    std::ofstream(tabella.toStdString()) << "Energia\tOccorrenze\n1000\t5\n2500\t1\n3000\t2\n600000\t2\n";

    Sessione s;
    InterazioneProva ui;
    s.Ui = &ui;
    s.Dataset.CartellaDataset = dir.path().toStdString();
    DialoghiFinti finti;
    TFrequenze w(nullptr);
    w.setSessione(&s);
    w.setDialoghi(finti);
    w.resize(900, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    w.apriFile(tabella);
    // The window's own message box, not the main window's (which would come in front of it).
    EXPECT_EQ(finti.testi(QMessageBox::Information), QStringList{"Caricati 4 valori"});
    EXPECT_EQ(finti.messaggi.at(0).titolo, "Frequency");
    EXPECT_TRUE(ui.messaggi.empty());
    EXPECT_EQ(w.Min_TXT->text(), "1000");
    EXPECT_EQ(w.Max_TXT->text(), "600000");
    EXPECT_EQ(w.LineaGRF->count(), 4);

    QTest::mouseClick(w.SoglieBase_BNT, Qt::LeftButton);
    QTest::mouseClick(w.Analisi_BTN, Qt::LeftButton);
    EXPECT_EQ(colonna(w.Soglie_TAB, 0), (QStringList{"6", "2", "0", "0", "0", "2"}));
    EXPECT_EQ(colonna(w.Soglie_TAB, 1), (QStringList{"60,000", "20,000", "0,000", "0,000", "0,000", "20,000"}));
    EXPECT_FALSE(w.Piramide_IMG->pixmap().isNull());

    QTest::mouseClick(w.Copia_BTN, Qt::LeftButton);
    const QString copia = QGuiApplication::clipboard()->text();
    if (!copia.isEmpty()) {  // the offscreen platform may have no clipboard
        EXPECT_TRUE(copia.startsWith("Frequenza\t%Frequenza\tSoglie\n6\t60,000\t2500\n")) << copia.toStdString();
    }

    finti.risposta = dir.filePath("Risultato.png");
    w.Salva_Tutto_MEMClick();
    EXPECT_TRUE(ui.filtri.empty());
    ASSERT_EQ(finti.dialoghi.size(), 1u);
    EXPECT_EQ(finti.dialoghi[0].modo, QFileDialog::AcceptSave);
    EXPECT_EQ(finti.dialoghi[0].filtri, QStringList{"Immagine PNG (*.png)"});
    EXPECT_EQ(finti.dialoghi[0].nomeProposto, "Grafico");
    EXPECT_EQ(finti.dialoghi[0].suffisso, "png");
    EXPECT_EQ(finti.dialoghi[0].cartella, dir.path());
    for (const char* f : {"Risultato piramide.png", "Risultato frequenze.png", "Risultato soglie.txt"})
        EXPECT_TRUE(QFile::exists(dir.filePath(f))) << f;
    // The window says what it wrote, and where.
    EXPECT_EQ(w.Stato_LBL->text(), "Saved Risultato piramide.png, Risultato frequenze.png, Risultato soglie.txt in "
                                       + QDir::toNativeSeparators(QFileInfo(dir.path()).absoluteFilePath()));
    EXPECT_EQ(QImage(dir.filePath("Risultato frequenze.png")).size(), w.Grafico->size());
}

TEST(TFrequenze, OpenButtonAsksThroughTheDialogsAndShowsAFailure)
{
    QTemporaryDir dir;
    DialoghiFinti finti;
    TFrequenze w(nullptr);
    w.setDialoghi(finti);

    // Cancelled: nothing is read, nothing is said.
    QTest::mouseClick(w.Apri_BTN, Qt::LeftButton);
    ASSERT_EQ(finti.dialoghi.size(), 1u);
    EXPECT_EQ(finti.dialoghi[0].modo, QFileDialog::AcceptOpen);
    EXPECT_EQ(finti.dialoghi[0].titolo, "Open frequencies dataset");
    EXPECT_EQ(finti.dialoghi[0].filtri, QStringList{"Tabella delle frequenze (*.txt)"});
    EXPECT_EQ(finti.dialoghi[0].suffisso, "txt");
    EXPECT_TRUE(finti.messaggi.empty());

    const QString tabella = dir.filePath("Occorrenze - Energia 3 L.0.txt");
    std::ofstream(tabella.toStdString()) << "Energia\tOccorrenze\n1000\t5\n2500\t1\n";
    finti.risposta = tabella;
    QTest::mouseClick(w.Apri_BTN, Qt::LeftButton);
    EXPECT_EQ(w.Max_TXT->text(), "2500");
    EXPECT_EQ(finti.testi(QMessageBox::Information), QStringList{"Caricati 2 valori"});
    finti.messaggi.clear();

    // A table that cannot be read: the window says why and stays usable.
    finti.risposta = dir.filePath("manca.txt");
    QTest::mouseClick(w.Apri_BTN, Qt::LeftButton);
    ASSERT_EQ(finti.messaggi.size(), 1u);
    EXPECT_EQ(finti.messaggi[0].icona, QMessageBox::Warning);
    EXPECT_EQ(finti.messaggi[0].titolo, "Frequency");
    const QString testo = finti.messaggi[0].testo;
    EXPECT_TRUE(testo.contains("manca.txt")) << testo.toStdString();
    EXPECT_EQ(w.Max_TXT->text(), "2500");
}

TEST(TFrequenze, RowButtons)
{
    TFrequenze w(nullptr);
    w.Max_TXT->setText("600");
    QTest::mouseClick(w.SoglieUniformi_BTN, Qt::LeftButton);
    EXPECT_EQ(colonna(w.Soglie_TAB, 2), (QStringList{"100", "200", "300", "400", "500", "500"}));
    w.Soglie_TAB->setCurrentCell(1, 2);
    QTest::mouseClick(w.EliminaRiga_BTN, Qt::LeftButton);
    EXPECT_EQ(colonna(w.Soglie_TAB, 2), (QStringList{"100", "300", "400", "500", "500"}));
    QTest::mouseClick(w.Aggiungi_BTN, Qt::LeftButton);
    EXPECT_EQ(w.Soglie_TAB->rowCount(), 6);
    EXPECT_EQ(cella(w.Soglie_TAB, 5, 2), "");
    QTest::mouseClick(w.Pulisci_BTN, Qt::LeftButton);
    EXPECT_EQ(w.Soglie_TAB->rowCount(), 1);
    w.Soglie_TAB->clearSelection();
    QTest::mouseClick(w.EliminaRiga_BTN, Qt::LeftButton);
    EXPECT_EQ(w.Soglie_TAB->rowCount(), 1);
}

TEST(TScalaLegenda, FillsFromThresholdsAndSetsThem)
{
    Sessione s;
    s.Formato = NumberFormat::Comma;
    InterazioneProva ui;
    s.Ui = &ui;
    s.Classi.SoglieEnergia[0] = 2100.5;
    DialoghiFinti finti;
    TScalaLegenda d(nullptr);
    d.setSessione(&s);
    d.setDialoghi(finti);
    EXPECT_EQ(d.windowTitle(), "Legend scale");
    EXPECT_EQ(d.Soglie_TAB->horizontalHeaderItem(0)->text(), "Thresholds");
    EXPECT_EQ(d.ImpostaSoglie_BTN->text(), "Set thresholds");
    EXPECT_EQ(d.ValoriStandard_BTN->text(), "Standard values");
    EXPECT_EQ(d.UniformaSoglie_BTN->text(), "Uniform thresholds");
    d.riempi();
    EXPECT_EQ(cella(d.Soglie_TAB, 0, 0), "2100,5");

    QTest::mouseClick(d.UniformaSoglie_BTN, Qt::LeftButton);
    EXPECT_EQ(ui.messaggi.size(), 1u) << "no analysis yet";
    EXPECT_EQ(cella(d.Soglie_TAB, 0, 0), "2100,5");

    s.Risultati.EnergiaMassima = 10000;
    QTest::mouseClick(d.UniformaSoglie_BTN, Qt::LeftButton);
    EXPECT_EQ(colonna(d.Soglie_TAB, 0), (QStringList{"1055", "2110", "3165", "4220", "5275", "6330", "7385", "8440", "9495"}));
    EXPECT_EQ(s.Classi.SoglieEnergia[0], 2100.5) << "only the list changes";

    d.show();
    d.Soglie_TAB->item(2, 0)->setText("");
    QTest::mouseClick(d.ImpostaSoglie_BTN, Qt::LeftButton);
    ASSERT_EQ(finti.messaggi.size(), 1u);
    EXPECT_EQ(finti.messaggi[0].icona, QMessageBox::Warning);
    EXPECT_EQ(finti.messaggi[0].titolo, "Legend scale");
    EXPECT_TRUE(finti.messaggi[0].testo.contains("row 3")) << finti.messaggi[0].testo.toStdString();
    EXPECT_TRUE(d.isVisible()) << "stays open after a bad cell";
    EXPECT_EQ(s.Classi.SoglieEnergia[1], 2110);
    EXPECT_EQ(s.Classi.SoglieEnergia[2], 10000);

    QTest::mouseClick(d.ValoriStandard_BTN, Qt::LeftButton);
    QTest::mouseClick(d.ImpostaSoglie_BTN, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(s.Classi.SoglieEnergia, ClassiEnergia().SoglieEnergia);
}


// The window opens ready: the default thresholds are in the table, so that "Analyze" works on
// a table just opened, and every threshold row shows. The axes use the separator in force,
// without exponents.
TEST(TFrequenze, OpensWithTheDefaultThresholdsAndPlainAxisLabels)
{
    QTemporaryDir dir;
    const QString tabella = dir.filePath("Occorrenze - Energia 3 L.0.txt");
    std::ofstream(tabella.toStdString()) << "Energia\tOccorrenze\n1000,5\t5\n2500\t1\n3000\t2\n2600000\t2\n";
    Sessione s;
    DialoghiFinti finti;
    TFrequenze w(nullptr);
    w.setSessione(&s);
    w.setDialoghi(finti);
    w.resize(900, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(colonna(w.Soglie_TAB, 2), (QStringList{"2500", "10000", "50000", "100000", "500000", "500000"}));
    EXPECT_GE(w.Soglie_TAB->viewport()->height(), w.Soglie_TAB->verticalHeader()->length());

    w.apriFile(tabella);
    QTest::mouseClick(w.Analisi_BTN, Qt::LeftButton);
    EXPECT_TRUE(finti.testi(QMessageBox::Warning).isEmpty()) << finti.testi(QMessageBox::Warning).join("\n").toStdString();
    EXPECT_EQ(colonna(w.Soglie_TAB, 0), (QStringList{"6", "2", "0", "0", "0", "2"}));

    for (QAbstractAxis* asse : w.Grafico->chart()->axes()) {
        auto* valori = qobject_cast<QValueAxis*>(asse);
        ASSERT_NE(valori, nullptr);
        EXPECT_FALSE(valori->labelFormat().contains('g')) << valori->labelFormat().toStdString();
        EXPECT_FALSE(valori->labelFormat().contains('e')) << valori->labelFormat().toStdString();
    }
    EXPECT_TRUE(w.Grafico->chart()->localizeNumbers());
    EXPECT_EQ(w.Grafico->chart()->locale().decimalPoint(), ",");
}
