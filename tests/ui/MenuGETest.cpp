#include "../TestUtil.h"
#include "DialoghiFinti.h"
#include "ui/Confronto.h"
#include "ui/DialoghiQt.h"
#include "ui/MenuGE.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace {

using Messaggio = DialoghiFinti::Messaggio;

QByteArray leggi(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString cartellaDatiCondivisi()
{
    return QString::fromStdString(datiCondivisi().string());
}

class MenuGETest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings().clear();  // no recent file or folder of an earlier test
        w = std::make_unique<TMenuGEN>();
        w->setDialoghi(finti);
    }

    template <class T>
    T* trova(const char* nome)
    {
        T* c = w->findChild<T*>(nome);
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    void attiva(const char* nome)
    {
        QAction* azione = trova<QAction>(nome);
        ASSERT_NE(azione, nullptr);
        azione->trigger();
    }

    void digita(const char* campo, const QString& testo)
    {
        QLineEdit* edit = trova<QLineEdit>(campo);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, testo);
    }

    /// Clicks the box on its indicator: a click past the caption does not toggle it.
    void spunta(const char* nome)
    {
        QCheckBox* box = trova<QCheckBox>(nome);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    }

    DialoghiFinti finti;
    std::unique_ptr<TMenuGEN> w;
    std::vector<Messaggio>& messaggi = finti.messaggi;
    std::vector<DialoghiFinti::Dialogo>& dialoghi = finti.dialoghi;
    std::optional<QString>& risposta = finti.risposta;
};

const char* const Titoli38[] = {
    "Istante", "V.Esa.", "Vel.", "Ang.", "Tem.FR", "V.FR", "Vel.FR", "An.FR", "Ang.E", "Energ.",
    "Tem.SX", "V.SX", "Vel.SX", "An.SX", "Ang.E", "Energ.", "Tem.DX", "V.DX", "Vel.DX", "An.DX",
    "Ang.E", "Energ.", "Dis.FR", "Dis.SX", "Dis.DX", "Grav.FR", "Grav.SX", "Grav.DX", "massa", "m.FR",
    "m.SX", "m.DX", "E.e.FR", "E.c.FR", "E.e.SX", "E.c.SX", "E.e.DX", "E.c.DX"};

/// The glossary as the user reads it: 38 rows, no line break after the last.
const char* const GlossarioAtteso =
    "Istante\t:\tIstante temporale in cui il veicolo e' stato rilevato\t[s]\r\n"
    "V.Esa.\t:\tNumero del veicolo in esame\t[]\r\n"
    "Vel.\t:\tVelocita' del veicolo in esame\t[km/h]\r\n"
    "Ang.\t:\tAngolo del veicolo in esame\t[°]\r\n"
    "Tem.FR\t:\tIstante di collisione con un veicolo a causa di uno sbandamento di 0°\t[s]\r\n"
    "V.FR\t:\tNumero del veicolo colliso a causa di uno sbandamento di 0°\t[]\r\n"
    "Vel.FR\t:\tVelocita' del veicolo colliso a causa di uno sbandamento di 0°\t[km/h]\r\n"
    "An.FR\t:\tAngolo del veicolo colliso a causa di uno sbandamento di 0°\t[°]\r\n"
    "Ang.E\t:\tAngolo formato dai due vettori di velocita'\t[°]\r\n"
    "Energ.\t:\tEnergia totale scaturita durante la collisione\t[J]\r\n"
    "Tem.SX\t:\tIstante di collisione con un veicolo a causa di uno sbandamento di -15°\t[s]\r\n"
    "V.SX\t:\tNumero del veicolo colliso a causa di uno sbandamento di -15°\t[]\r\n"
    "Vel.SX\t:\tVelocita' del veicolo colliso a causa di uno sbandamento di -15°\t[km/h]\r\n"
    "An.SX\t:\tAngolo del veicolo colliso a causa di uno sbandamento di -15°\t[°]\r\n"
    "Ang.E\t:\tAngolo formato dai due vettori di velocita'\t[°]\r\n"
    "Energ.\t:\tEnergia totale scaturita durante la collisione\t[J]\r\n"
    "Tem.DX\t:\tIstante di collisione con un veicolo a causa di uno sbandamento di +15°\t[s]\r\n"
    "V.DX\t:\tNumero del veicolo colliso a causa di uno sbandamento di +15°\t[]\r\n"
    "Vel.Dx\t:\tVelocita' del veicolo colliso a causa di uno sbandamento di +15°\t[km/h]\r\n"
    "An.DX\t:\tAngolo del veicolo colliso a causa di uno sbandamento di +15°\t[°]\r\n"
    "Ang.E\t:\tAngolo formato dai due vettori di velocita'\t[°]\r\n"
    "Energ.\t:\tEnergia totale scaturita durante la collisione\t[J]\r\n"
    "Dis.FR\t:\tDurata della distrazione prima della collisione a causa di uno sbandamento di 0°\t[s]\r\n"
    "Dis.SX\t:\tDurata della distrazione prima della collisione a causa di uno sbandamento di -15°\t[s]\r\n"
    "Dis.DX\t:\tDurata della distrazione prima della collisione a causa di uno sbandamento di +15°\t[s]\r\n"
    "Grav.FR\t:\tIndice di gravita' della collisione a causa di uno sbandamento di 0°\t[J/s]\r\n"
    "Grav.SX\t:\tIndice di gravita' della della collisione a causa di uno sbandamento di -15°\t[J/s]\r\n"
    "Grav.DX\t:\tIndice di gravita' della della collisione a causa di uno sbandamento di +15°\t[J/s]\r\n"
    "massa\t:\tMassa del veicolo in esame\t[kg]\r\n"
    "m.FR\t:\tMassa del veicolo colliso a causa di uno sbandamento di 0°\t[kg]\r\n"
    "m.SX\t:\tMassa del veicolo colliso a causa di uno sbandamento di -15°\t[kg]\r\n"
    "m.DX\t:\tMassa del veicolo colliso a causa di uno sbandamento di +15°\t[kg]\r\n"
    "E.e.FR\t:\tEnergia assorbita dal veicolo in esame a causa di uno sbandamento di 0°\t[J]\r\n"
    "E.c.FR\t:\tEnergia assorbita dal veicolo colliso a causa di uno sbandamento di 0°\t[J]\r\n"
    "E.e.SX\t:\tEnergia assorbita dal veicolo in esame a causa di uno sbandamento di -15°\t[J]\r\n"
    "E.c.SX\t:\tEnergia assorbita dal veicolo colliso a causa di uno sbandamento di -15°\t[J]\r\n"
    "E.e.DX\t:\tEnergia assorbita dal veicolo in esame a causa di uno sbandamento di +15°\t[J]\r\n"
    "E.c.DX\t:\tEnergia assorbita dal veicolo colliso a causa di uno sbandamento di +15°\t[J]";

}  // namespace

TEST_F(MenuGETest, StartsWithTitleSizeFieldsAndDefaults)
{
    EXPECT_EQ(w->windowTitle(), "Driving distraction analysis");
    EXPECT_EQ(w->size(), QSize(1138, 595));

    struct Campo { const char* nome; const char* etichetta; const char* testo; };
    const Campo campi[] = {
        {"TempoDistrazione_TXT", "Maximum distraction time [s]", "3"},
        {"Angolo_TXT", "Angle", "15"},
        {"scala_TXT", "Graphic drawing scale", "2"},
        {"LatoArea_TXT", "Grid size", "5"},
        {"LimiteEnergiaMinima_TXT", "Min. energy threshold", "0"},
    };
    for (const Campo& c : campi) {
        QLineEdit* edit = trova<QLineEdit>(c.nome);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), c.testo) << c.nome;
        QLabel* label = trova<QLabel>((std::string(c.nome) + "_LAB").c_str());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.etichetta) << c.nome;
        EXPECT_EQ(label->buddy(), edit) << c.nome;
    }
    EXPECT_EQ(trova<QLabel>("ArrotondaOccorrenze_LAB")->text(), "Rounds frequencies");
    QComboBox* arrotonda = trova<QComboBox>("ArrotondaOccorrenze_LST");
    ASSERT_EQ(arrotonda->count(), 5);
    const char* voci[] = {"1", "10", "100", "1000", "10000"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(arrotonda->itemText(i), voci[i]);
    EXPECT_EQ(arrotonda->currentText(), "1000");

    struct Casella { const char* nome; const char* testo; bool spuntata; bool visibile; };
    const Casella caselle[] = {
        {"NonMostrareLaTabella_CHK", "Do not show individual collisions table", true, true},
        {"AnalizzaFileSingolarmente_CHK", "Analyze datasets individually", false, true},
        {"AnalisiAree_CHK", "Analyze dangerous areas", true, true},
        {"ValutaOccorrenze_CHK", "Analyze frequencies", false, true},
        {"FermaAnalisi_CHK", "Stop analysis", false, true},
        {"DisegnaCollisioni_energia_CHK", "", true, false},
        {"DisegnaCollisioni_Sbandamento_CHK", "", true, false},
    };
    w->show();
    for (const Casella& c : caselle) {
        QCheckBox* box = trova<QCheckBox>(c.nome);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), c.testo) << c.nome;
        EXPECT_EQ(box->isChecked(), c.spuntata) << c.nome;
        EXPECT_EQ(box->isVisible(), c.visibile) << c.nome;
    }
    EXPECT_EQ(trova<QWidget>("Opzioni_PAN")->property("title").toString(), "Option");
    for (const char* nome : {"Comandi_SCR", "Lista_File_LST", "Disegno_SCR", "Mappa_IMG", "Disegno_IMG",
                             "Risultati_LAY", "Sbandamenti_SCR", "Sbandamenti_IMG", "Console_TXT", "barra",
                             "Tabella_TXT", "DialogoApri", "DialogoSalva"})
        EXPECT_NE(w->findChild<QObject*>(nome), nullptr) << nome;
    EXPECT_EQ(trova<QWidget>("Comandi_SCR")->height(), 55);
    for (const char* nome : {"LegendaCollisioni_IMG", "LegendaTipi_IMG"})
        EXPECT_EQ(trova<QLabel>(nome)->geometry(), QRect(8, 32, 100, 100)) << nome;
    EXPECT_EQ(trova<QListWidget>("Lista_File_LST")->count(), 0);
    EXPECT_TRUE(trova<QPlainTextEdit>("Console_TXT")->toPlainText().isEmpty());

    const Sessione& s = w->sessione();
    EXPECT_EQ(s.Ui, static_cast<Interazione*>(w.get()));
    EXPECT_EQ(s.Dataset.SeparatoreCartelle, "/");
    EXPECT_FALSE(s.Dataset.AnalisiMultiplaInCorso);
    EXPECT_EQ(s.Risultati.EnergiaMassima, 0);
    EXPECT_EQ(s.Classi.SoglieEnergia, ClassiEnergia{}.SoglieEnergia);
    EXPECT_EQ(s.Classi.ColoriEnergia, ClassiEnergia{}.ColoriEnergia);
    EXPECT_TRUE(s.Rete.Ostacoli.empty());
    EXPECT_EQ(s.Tabella_TXT.righe(), 1u);
    EXPECT_TRUE(messaggi.empty());
}

TEST_F(MenuGETest, MenusHoldEveryItemWithItsCaption)
{
    struct Voce { const char* menu; const char* nome; const char* testo; };
    const Voce voci[] = {
        {"Main", "CaricaTraiettorie_KESTREL_MEN", "Open KESTREL trajectories"},
        {"Main", "CaricaTraiettorie_SSAM_MEN", "Open SSAM trajectories"},
        {"Main", "Carica_Ostacoli_MEN", "Open KESTREL network"},
        {"Main", "CaricaTraiettorie_SUMO_MEN", "Open SUMO FCD trajectories"},
        {"Main", "Carica_Rete_SUMO_MEN", "Open SUMO network"},
        {"Main", "CaricaTraiettorie_Simulatore_MEN", "Open simulator trajectories..."},
        {"Option", "CambiaScalaLegenda_MEN", "Change scale legend"},
        {"Analysis", "Analisi_multipla_MEN", "Multiple dataset analysis"},
        {"Analysis", "Analisi_singola_MEN", "Single dataset analysis"},
        {"Analysis", "ConfrontaDesign_MEN", "Compare designs…"},
        {"Results", "MenuItem1", "Collision animation"},
        {"Results", "Frequenze_MEN", "Frequency analysis"},
        {"Results", "Dettaglio_Aree_MEN", "Details areas"},
        {"Results", "SalvaImmagini_MEN", "Save images"},
        {"Results", "SalvaRisultati_MEN", "Save results"},
        {"Results", "SalvaTabellaCollisioniSingole_MEN", "Save individual collisions table"},
        {"Results", "EsportaGis_MEN", "Export to GIS…"},
        {"Results", "Mostra_Aree_Numero_Collisioni_MEN", "Dangerous areas (Number collisions)"},
        {"Results", "Mostra_Aree_Energia_Totale_MEN", "Dangerous areas (Total energy)"},
        {"Help", "Informazioni_MEN", "Information"},
        {"Help", "SignificatoRisultati_MEN", "Meaning results"},
        {"Help", "VideoGuida_MEN", "Tutorial"},
    };
    QStringList menus;
    for (QAction* a : w->menuBar()->actions())
        menus << QString(a->text()).remove('&');  // captions less their mnemonic marks
    EXPECT_EQ(menus, QStringList({"Main", "Option", "Analysis", "Results", "Help"}));
    for (const Voce& v : voci) {
        QAction* a = trova<QAction>(v.nome);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(QString(a->text()).remove('&'), v.testo) << v.nome;
        auto* menu = qobject_cast<QMenu*>(a->parent());
        ASSERT_NE(menu, nullptr) << v.nome;
        EXPECT_EQ(QString(menu->title()).remove('&'), v.menu) << v.nome;
        EXPECT_TRUE(a->isEnabled()) << v.nome;
    }
    // "Tutorial" shows the user guide shipped with the program: the README of this tree.
    attiva("VideoGuida_MEN");
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].titolo, "Tutorial");
    EXPECT_EQ(messaggi[0].icona, QMessageBox::Information);
    EXPECT_EQ(messaggi[0].testo.toUtf8(), leggi(TMenuGEN::guidaUtente()));
    EXPECT_TRUE(messaggi[0].testo.startsWith("# ")) << messaggi[0].testo.left(80).toStdString();
    EXPECT_TRUE(dialoghi.empty());
}

TEST_F(MenuGETest, TableHasFixedColumnAndTheTitledColumnsWithEveryRowVisible)
{
    QTableView* tabella = trova<QTableView>("Tabella_TXT");
    QAbstractItemModel* m = tabella->model();
    ASSERT_EQ(m->columnCount(), 39);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "");
    for (int i = 0; i < 38; ++i)
        EXPECT_EQ(m->headerData(i + 1, Qt::Horizontal).toString(), Titoli38[i]) << "column " << i + 1;
    EXPECT_EQ(m->rowCount(), 1);

    // Row 0 is a data row under the captions, not a title row.
    Sessione& s = w->sessione();
    RigheCollisione righe(3);
    righe[0].Istante = 0.1;
    righe[2].Urti[2].Trovato = true;
    righe[2].Urti[2].Ec = 123.5;
    s.Tabella_TXT = TabellaCollisioni(righe, NumberFormat::Comma);
    w->aggiornaDaSessione();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), "0,1");
    EXPECT_EQ(m->data(m->index(2, 38)).toString(), "123,5");
    EXPECT_FALSE(tabella->isRowHidden(0));

    s.Tabella_TXT = TabellaCollisioni(RigheCollisione{}, NumberFormat::Comma);
    w->aggiornaDaSessione();
    EXPECT_EQ(m->rowCount(), 0);
}

TEST_F(MenuGETest, GlossaryMessageHasTheRowsOfTheColumnsJoinedByCrLf)
{
    attiva("SignificatoRisultati_MEN");
    ASSERT_EQ(messaggi.size(), 1u);
    const QString testo = messaggi[0].testo;
    EXPECT_EQ(testo, QString::fromUtf8(GlossarioAtteso));
    EXPECT_FALSE(testo.endsWith("\n"));
    EXPECT_FALSE(testo.contains("\n\r"));
    const QStringList righe = testo.split("\r\n");
    ASSERT_EQ(righe.size(), 38);
    for (int i = 0; i < 38; ++i) {
        const QStringList campi = righe[i].split('\t');
        ASSERT_EQ(campi.size(), 4) << righe[i].toStdString();
        EXPECT_EQ(campi[1], ":");
        EXPECT_TRUE(campi[3].startsWith('[') && campi[3].endsWith(']')) << righe[i].toStdString();
        // The glossary writes the 19th abbreviation "Vel.Dx"; the grid's caption is "Vel.DX".
        EXPECT_EQ(campi[0], i == 18 ? QString("Vel.Dx") : QString(Titoli38[i])) << i;
    }
    EXPECT_EQ(righe[0], "Istante\t:\tIstante temporale in cui il veicolo e' stato rilevato\t[s]");
    EXPECT_EQ(righe[3], QString::fromUtf8("Ang.\t:\tAngolo del veicolo in esame\t[°]"));
    EXPECT_EQ(righe[18], QString::fromUtf8(
        "Vel.Dx\t:\tVelocita' del veicolo colliso a causa di uno sbandamento di +15°\t[km/h]"));
    EXPECT_EQ(righe[26], QString::fromUtf8(
        "Grav.SX\t:\tIndice di gravita' della della collisione a causa di uno sbandamento di -15°\t[J/s]"));
    EXPECT_EQ(righe[37], QString::fromUtf8(
        "E.c.DX\t:\tEnergia assorbita dal veicolo colliso a causa di uno sbandamento di +15°\t[J]"));
}

TEST_F(MenuGETest, LegendCentreFollowsThePointerRoundingHalvesToEven)
{
    struct Caso { const char* legenda; int larghezza; QPoint puntatore; Qt::MouseButtons tasti; QPoint atteso; };
    const Caso casi[] = {
        {"LegendaCollisioni_IMG", 100, {50, 50}, Qt::LeftButton, {8, 32}},    // already centred
        {"LegendaCollisioni_IMG", 100, {0, 0}, Qt::LeftButton, {-42, -18}},   // corner jumps to the centre
        {"LegendaTipi_IMG", 100, {99, 10}, Qt::LeftButton, {57, -8}},
        {"LegendaTipi_IMG", 100, {0, 0}, Qt::RightButton, {8, 32}},           // only the left button drags
        {"LegendaTipi_IMG", 100, {0, 0}, Qt::NoButton, {8, 32}},
        // Odd sizes make halves: -42.5 -> -42 and -41.5 -> -42 (half to even).
        {"LegendaCollisioni_IMG", 101, {0, 0}, Qt::LeftButton, {-42, -18}},
        {"LegendaCollisioni_IMG", 101, {1, 1}, Qt::LeftButton, {-42, -18}},
        {"LegendaTipi_IMG", 101, {3, 3}, Qt::LeftButton, {-40, -16}},
    };
    for (const Caso& c : casi) {
        w = std::make_unique<TMenuGEN>();
        if (c.larghezza != 100) {
            QImage immagine(c.larghezza, c.larghezza, QImage::Format_RGB32);
            immagine.fill(Qt::white);
            (std::string(c.legenda) == "LegendaTipi_IMG" ? w->sessione().Disegni.LegendaTipi_IMG
                                                          : w->sessione().Disegni.LegendaCollisioni_IMG) = immagine;
            w->aggiornaDaSessione();
        }
        QLabel* legenda = trova<QLabel>(c.legenda);
        ASSERT_EQ(legenda->size(), QSize(c.larghezza, c.larghezza));
        QMouseEvent mossa(QEvent::MouseMove, QPointF(c.puntatore), legenda->mapToGlobal(QPointF(c.puntatore)),
                          Qt::NoButton, c.tasti, Qt::NoModifier);
        QApplication::sendEvent(legenda, &mossa);
        EXPECT_EQ(legenda->pos(), c.atteso) << c.legenda << " width " << c.larghezza << " at ("
                                            << c.puntatore.x() << ", " << c.puntatore.y() << ")";
    }
}

TEST_F(MenuGETest, OpenTrajectoriesSetsTheDialogAndLoadsThePickedFile)
{
    const QString file = cartellaDatiCondivisi() + "/intersection_4arm/kestrel/intersection_4arm.txt";
    risposta = file;
    w->sessione().Dataset.AnalisiMultiplaInCorso = true;
    attiva("CaricaTraiettorie_KESTREL_MEN");
    ASSERT_EQ(dialoghi.size(), 1u);
    EXPECT_EQ(dialoghi[0].nome, "DialogoApri");
    EXPECT_EQ(dialoghi[0].modo, QFileDialog::AcceptOpen);
    EXPECT_EQ(dialoghi[0].suffisso, "txt");
    EXPECT_EQ(dialoghi[0].filtri, QStringList{"File di testo con le traiettorie (*.txt)"});
    EXPECT_EQ(w->sessione().Dataset.TipoSorgente, "KESTREL");
    EXPECT_FALSE(w->sessione().Dataset.AnalisiMultiplaInCorso);
    LP_NEEDS_SHARED_DATA(file.toStdString());

    ASSERT_TRUE(messaggi.empty()) << messaggi[0].testo.toStdString();
    EXPECT_EQ(w->windowTitle(), "Analisi distrazione alla guida - intersection_4arm");
    QListWidget* lista = trova<QListWidget>("Lista_File_LST");
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->item(0)->text(), "intersection_4arm.txt");
    EXPECT_FALSE(w->sessione().Dataset.Istanti.empty());
}

TEST_F(MenuGETest, OpenSsamBinaryTrajectoriesLoadsTheFileListsTheFolderAndAnalysesIt)
{
    CartellaTemporanea cartella;
    const std::filesystem::path fixture = std::filesystem::path(LP_TEST_DATA) / "trj";
    for (const char* nome : {"le_metri_104.trj", "be_piedi_30.trj", "be_piedi_30.csv"})
        std::filesystem::copy_file(fixture / nome, cartella / nome);
    const QString file = QString::fromStdString(cartella.file("le_metri_104.trj"));
    // The file is picked; the offer to save the converted table is cancelled.
    risposta = file;
    finti.annullaSalvataggi = true;
    attiva("CaricaTraiettorie_TRJ_MEN");
    ASSERT_TRUE(messaggi.empty()) << messaggi[0].testo.toStdString();
    ASSERT_EQ(dialoghi.size(), 2u);
    EXPECT_EQ(dialoghi[0].suffisso, "trj");
    EXPECT_EQ(dialoghi[1].modo, QFileDialog::AcceptSave);
    EXPECT_EQ(dialoghi[1].filtri, QStringList{"file di testo (*.txt)"});
    EXPECT_EQ(dialoghi[1].nomeProposto, "le_metri_104");
    EXPECT_EQ(w->windowTitle(), "Analisi distrazione alla guida - le_metri_104");
    EXPECT_EQ(w->sessione().Dataset.TipoSorgente, "TRJ");
    EXPECT_EQ(w->sessione().Dataset.Istanti.size(), 16u);
    QListWidget* lista = trova<QListWidget>("Lista_File_LST");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->item(0)->text(), "be_piedi_30.trj");
    EXPECT_EQ(lista->item(1)->text(), "le_metri_104.trj");

    // A pooled multiple analysis reads the listed .trj files and offers no save.
    dialoghi.clear();
    attiva("Analisi_multipla_MEN");
    EXPECT_TRUE(messaggi.empty()) << messaggi[0].testo.toStdString();
    EXPECT_TRUE(dialoghi.empty());
    bool riepilogo = false;
    for (const auto& e : std::filesystem::directory_iterator(cartella / "Tabelle"))
        riepilogo = riepilogo || e.path().filename().string().rfind("Valori medi ", 0) == 0;
    EXPECT_TRUE(riepilogo);
}

TEST_F(MenuGETest, OpenDialogsOfEachLoadCommand)
{
    struct Caso { const char* voce; const char* suffisso; const char* filtro; const char* tipo; };
    const Caso casi[] = {
        {"CaricaTraiettorie_KESTREL_MEN", "txt", "File di testo con le traiettorie (*.txt)", "KESTREL"},
        {"CaricaTraiettorie_SSAM_MEN", "csv", "File SSAM con le traiettorie (*.csv)", "SSAM"},
        {"CaricaTraiettorie_TRJ_MEN", "trj", "File SSAM binari con le traiettorie (*.trj)", "TRJ"},
        // The network leaves the source type alone.
        {"Carica_Ostacoli_MEN", "txt", "File di testo con gli ostacoli (*.txt)", "TRJ"},
        {"CaricaTraiettorie_SUMO_MEN", "xml", "File SUMO FCD (*.xml *.xml.gz)", "SUMO"},
        {"Carica_Rete_SUMO_MEN", "xml", "Rete SUMO (*.net.xml *.net.xml.gz)", "SUMO"},
        // The kind is told by the file picked, so a cancelled pick changes nothing.
        {"CaricaTraiettorie_Simulatore_MEN", "xml", "Traiettorie di simulatori e dataset (*.xml *.xml.gz *.csv)",
         "SUMO"},
    };
    risposta.reset();  // the user cancels every dialog
    for (const Caso& c : casi) {
        dialoghi.clear();
        w->sessione().Dataset.AnalisiMultiplaInCorso = true;
        attiva(c.voce);
        ASSERT_EQ(dialoghi.size(), 1u) << c.voce;
        EXPECT_EQ(dialoghi[0].suffisso, c.suffisso) << c.voce;
        EXPECT_EQ(dialoghi[0].filtri, QStringList{c.filtro}) << c.voce;
        EXPECT_EQ(w->sessione().Dataset.TipoSorgente, c.tipo) << c.voce;
    }
    // Cancelling is no error, and the loads cleared the multiple-analysis flag first.
    EXPECT_TRUE(messaggi.empty());
    EXPECT_TRUE(w->sessione().Dataset.Istanti.empty());
}

TEST_F(MenuGETest, FailingCommandShowsItsErrorAndTheWindowStaysUsable)
{
    risposta = QDir::tempPath() + "/lantern-pilot-no-such-folder/nothing.txt";
    attiva("CaricaTraiettorie_KESTREL_MEN");
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].icona, QMessageBox::Warning);
    // The reader names the file it could not open.
    EXPECT_TRUE(messaggi[0].testo.contains("nothing.txt")) << messaggi[0].testo.toStdString();
    EXPECT_EQ(trova<QListWidget>("Lista_File_LST")->count(), 0);

    // The next command runs as usual.
    attiva("SignificatoRisultati_MEN");
    ASSERT_EQ(messaggi.size(), 2u);
    EXPECT_EQ(messaggi[1].icona, QMessageBox::Information);
}

TEST_F(MenuGETest, ErrorBoxOfTheRealWindowCanBeClosedByTheUser)
{
    w->setDialoghi(dialoghiQt());
    QString mostrato;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            mostrato = box->text();
            box->accept();
        }
    });
    const bool riuscito = w->eseguiComando([] { throw std::runtime_error("file.txt, line 3: 'x' is not a number"); });
    EXPECT_FALSE(riuscito);
    EXPECT_EQ(mostrato, "file.txt, line 3: 'x' is not a number");
    EXPECT_TRUE(w->eseguiComando([] {}));
}

TEST_F(MenuGETest, SaveCommandsProposeNamesFromDatasetAndTimeTextAsTyped)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    Sessione& s = w->sessione();
    s.Dataset.NomeDataset = "rete1";
    s.Console = {"prima riga", "seconda\triga"};
    // The drawings exist once trajectories are loaded.
    for (QImage* immagine : {&s.Disegni.Disegno_IMG, &s.Disegni.Sbandamenti_IMG, &s.Disegni.LegendaCollisioni_IMG,
                             &s.Disegni.LegendaTipi_IMG}) {
        *immagine = QImage(100, 100, QImage::Format_RGB32);
        immagine->fill(Qt::white);
    }

    struct Caso { const char* voce; const char* tempo; const char* suffisso; const char* filtro; const char* proposto; };
    const Caso casi[] = {
        {"SalvaRisultati_MEN", "3", "txt", "file di testo (*.txt)", "rete1 - riepilogo 3"},
        {"SalvaTabellaCollisioniSingole_MEN", "3", "txt", "file di testo (*.txt)", "rete1 - tabella 3"},
        {"SalvaImmagini_MEN", "3", "png", "Immagine PNG (*.png)", "rete1 - collisioni 3"},
        {"SalvaRisultati_MEN", "2,5 s", "txt", "file di testo (*.txt)", "rete1 - riepilogo 2,5 s"},
    };
    for (const Caso& c : casi) {
        dialoghi.clear();
        digita("TempoDistrazione_TXT", c.tempo);
        risposta = cartella.filePath(QString(c.proposto) + "." + c.suffisso);
        attiva(c.voce);
        ASSERT_EQ(dialoghi.size(), 1u) << c.voce;
        EXPECT_EQ(dialoghi[0].nome, "DialogoSalva");
        EXPECT_EQ(dialoghi[0].modo, QFileDialog::AcceptSave);
        EXPECT_EQ(dialoghi[0].suffisso, c.suffisso) << c.voce;
        EXPECT_EQ(dialoghi[0].filtri, QStringList{c.filtro}) << c.voce;
        EXPECT_EQ(dialoghi[0].nomeProposto, c.proposto) << c.voce;
    }
    for (const Messaggio& m : messaggi)
        ADD_FAILURE() << m.testo.toStdString();

    EXPECT_EQ(leggi(cartella.filePath("rete1 - riepilogo 3.txt")), "prima riga\nseconda\triga\n");
    QByteArray intestazione;
    for (int i = 0; i < 38; ++i)
        intestazione += QByteArray(Titoli38[i]) + (i < 37 ? "\t" : "\n");
    EXPECT_EQ(leggi(cartella.filePath("rete1 - tabella 3.txt")), intestazione + QByteArray(37, '\t') + "\n");
    for (const char* nome : {"rete1 - collisioni 3.png", "rete1 - collisioni 3 - Legenda.png",
                             "rete1 - collisioni 3 - Tipi sbandamenti.png",
                             "rete1 - collisioni 3 - Tipi sbandamenti - Legenda.png"})
        EXPECT_TRUE(QFile::exists(cartella.filePath(nome))) << nome;
}

TEST_F(MenuGETest, RealSaveDialogIsTheWindowsOwnSetUpForTheCommand)
{
    w->setDialoghi(dialoghiQt());
    w->sessione().Dataset.NomeDataset = "rete1";
    QString nome, proposto;
    QStringList filtri;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            nome = d->objectName();
            filtri = d->nameFilters();
            if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit")) proposto = edit->text();
            d->reject();
        }
    });
    attiva("SalvaTabellaCollisioniSingole_MEN");
    EXPECT_EQ(nome, "DialogoSalva");
    EXPECT_EQ(filtri, QStringList{"file di testo (*.txt)"});
    EXPECT_EQ(proposto, "rete1 - tabella 3");
    EXPECT_FALSE(w->comandoInCorso());
}

// "Compare designs" is a window the main window makes: its dialogs are the main window's,
// whether they were given before it was made or after.
TEST_F(MenuGETest, CompareWindowUsesTheMainWindowsDialogs)
{
    const auto sfogliaRete = [this](DialoghiFinti& attesi) {
        auto* confronto = w->findChild<TConfronto*>();
        ASSERT_NE(confronto, nullptr);
        // A real dialog would wait for the user: close it, so the test fails instead of hanging.
        QTimer::singleShot(0, [] {
            if (QWidget* modale = QApplication::activeModalWidget()) modale->close();
        });
        attesi.dialoghi.clear();
        QTest::mouseClick(confronto->SfogliaReteA_BTN, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(attesi.dialoghi.size(), 1u);
        EXPECT_EQ(attesi.dialoghi[0].modo, QFileDialog::AcceptOpen);
        EXPECT_EQ(attesi.dialoghi[0].titolo, "Design A network");
    };
    attiva("ConfrontaDesign_MEN");
    sfogliaRete(finti);
    finti.dialoghi.clear();
    DialoghiFinti altri;
    w->setDialoghi(altri);
    sfogliaRete(altri);
    EXPECT_TRUE(finti.dialoghi.empty());
}

TEST_F(MenuGETest, CancelledSaveWritesNothing)
{
    QTemporaryDir cartella;
    risposta.reset();
    attiva("SalvaRisultati_MEN");
    attiva("SalvaTabellaCollisioniSingole_MEN");
    EXPECT_EQ(dialoghi.size(), 2u);
    EXPECT_TRUE(messaggi.empty());
    EXPECT_TRUE(QDir(cartella.path()).isEmpty());
}

TEST_F(MenuGETest, FieldsAndStopBoxReachTheSessionAsTheUserTypesAndTicks)
{
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    digita("Angolo_TXT", "abc");
    digita("LimiteEnergiaMinima_TXT", "1000");
    trova<QComboBox>("ArrotondaOccorrenze_LST")->setCurrentIndex(0);
    spunta("AnalisiAree_CHK");
    const CampiImpostazioni& c = w->sessione().Campi;
    EXPECT_EQ(c.Angolo_TXT, "abc");
    EXPECT_EQ(c.LimiteEnergiaMinima_TXT, "1000");
    EXPECT_EQ(c.ArrotondaOccorrenze_LST, "1");
    EXPECT_FALSE(c.AnalisiAree);

    // A run that processes events sees the stop box ticked meanwhile.
    bool fermato = false;
    w->eseguiComando([&] {
        QTimer::singleShot(0, [&] { spunta("FermaAnalisi_CHK"); });
        for (int i = 0; i < 10 && !w->sessione().Campi.FermaAnalisi; ++i)
            w->sessione().Ui->processEvents();
        fermato = w->sessione().Campi.FermaAnalisi;
    });
    EXPECT_TRUE(fermato);
    EXPECT_TRUE(trova<QCheckBox>("FermaAnalisi_CHK")->isChecked());

    // A command that clears the box shows it cleared.
    w->eseguiComando([&] { w->sessione().Campi.FermaAnalisi = false; });
    EXPECT_FALSE(trova<QCheckBox>("FermaAnalisi_CHK")->isChecked());
}

TEST_F(MenuGETest, SessionStateIsShownAfterACommand)
{
    w->eseguiComando([&] {
        Sessione& s = w->sessione();
        s.TitoloFinestra = "Analisi distrazione alla guida - rete1";
        s.Dataset.ListaFile = {"a.txt", "b.txt"};
        s.Console = {"uno", "due"};
        s.Disegni.Disegno_IMG = QImage(300, 200, QImage::Format_RGB32);
        s.Disegni.Disegno_IMG.fill(Qt::white);
        s.Disegni.Mappa_IMG = QImage(300, 200, QImage::Format_RGB32);
        s.Ui->setRange(0, 40);
        s.Ui->setPosition(30);
        throw std::runtime_error("stopped half way");
    });
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(w->windowTitle(), "Analisi distrazione alla guida - rete1");
    QListWidget* lista = trova<QListWidget>("Lista_File_LST");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->item(1)->text(), "b.txt");
    EXPECT_EQ(trova<QPlainTextEdit>("Console_TXT")->toPlainText(), "uno\ndue");
    EXPECT_EQ(trova<QLabel>("Disegno_IMG")->size(), QSize(300, 200));
    EXPECT_EQ(trova<QLabel>("Mappa_IMG")->pos(), trova<QLabel>("Disegno_IMG")->pos());
    EXPECT_EQ(trova<QProgressBar>("barra")->maximum(), 40);
    EXPECT_EQ(trova<QProgressBar>("barra")->value(), 30);
}

TEST_F(MenuGETest, ClosingTheWindowFreesTheDataset)
{
    w->sessione().Dataset.Istanti.resize(3);
    w->sessione().Dataset.Istanti[1].Voci.push_back({"1", Veicolo{}});
    w->close();
    EXPECT_TRUE(w->sessione().Dataset.Istanti.empty());
}

TEST_F(MenuGETest, SecondCommandWaitsForTheRunningOneAndClosingStopsIt)
{
    QSignalSpy aggiornata(w.get(), &TMenuGEN::sessioneAggiornata);
    int interni = 0;
    w->eseguiComando([&] {
        // The user picks another command and closes the window while this one processes events.
        EXPECT_FALSE(w->eseguiComando([&] { ++interni; }));
        attiva("Analisi_singola_MEN");
        w->sessione().Dataset.Istanti.resize(2);
        EXPECT_FALSE(w->close());
        EXPECT_TRUE(w->sessione().Campi.FermaAnalisi);
        EXPECT_EQ(w->sessione().Dataset.Istanti.size(), 2u);
    });
    EXPECT_EQ(interni, 0);
    ASSERT_EQ(messaggi.size(), 2u);
    EXPECT_EQ(messaggi[0].icona, QMessageBox::Warning);
    EXPECT_TRUE(messaggi[1].testo.contains("Stop analysis"));
    // Closed once the command returned.
    EXPECT_TRUE(w->sessione().Dataset.Istanti.empty());
    EXPECT_FALSE(w->comandoInCorso());
    EXPECT_GE(aggiornata.count(), 1);
}

namespace {
// Text files of a folder, by name, with their bytes.
std::map<QString, QByteArray> fileDiTesto(const QString& cartella)
{
    std::map<QString, QByteArray> out;
    for (const QFileInfo& f : QDir(cartella).entryInfoList({"*.txt"}, QDir::Files)) out[f.fileName()] = leggi(f.filePath());
    return out;
}
} // namespace

TEST_F(MenuGETest, MultipleAnalysisFromTheMenuWritesTheSameTextFilesAsTheCommandLine)
{
    const QString origine = cartellaDatiCondivisi() + "/replications";
    LP_NEEDS_SHARED_DATA((origine + "/network.txt").toStdString());
    QTemporaryDir gui, cli;
    for (QTemporaryDir* d : {&gui, &cli}) {
        QDir().mkpath(d->path() + "/kestrel");
        for (const QFileInfo& f : QDir(origine + "/kestrel").entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), d->path() + "/kestrel/" + f.fileName());
    }
    const QString primo = "/kestrel/roundabout_seed41.txt";

    // The user: open the trajectories and the network, tick "Analyze frequencies", run.
    risposta = gui.path() + primo;
    attiva("CaricaTraiettorie_KESTREL_MEN");
    risposta = origine + "/network.txt";
    attiva("Carica_Ostacoli_MEN");
    spunta("ValutaOccorrenze_CHK");
    attiva("Analisi_multipla_MEN");
    ASSERT_TRUE(messaggi.empty()) << messaggi[0].testo.toStdString();

    QProcess p;
    p.start(LP_CLI_BIN, {"--kestrel", cli.path() + primo, "--network", origine + "/network.txt", "--frequencies",
                         "multiple"});
    ASSERT_TRUE(p.waitForFinished(600000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    auto daGui = fileDiTesto(gui.path() + "/kestrel/Tabelle");
    auto daCli = fileDiTesto(cli.path() + "/kestrel/Tabelle");
    ASSERT_GT(daGui.size(), 10u);
    ASSERT_EQ(daGui.size(), daCli.size());
    for (const auto& [nome, testo] : daGui) {
        QByteArray atteso = daCli[nome];
        if (nome.startsWith("Valori medi")) {
            // The elapsed time is the one line that may differ.
            auto senzaTempo = [](QByteArray t) {
                QList<QByteArray> righe = t.split('\n');
                righe.removeIf([](const QByteArray& r) { return r.startsWith("Tempo impiegato:"); });
                return righe.join('\n');
            };
            EXPECT_EQ(senzaTempo(testo), senzaTempo(atteso)) << nome.toStdString();
        } else {
            EXPECT_EQ(testo, atteso) << nome.toStdString();
        }
    }
}

// The GIS files go into the folder of the GeoPackage the user names, with their fixed names;
// before an analysis there is nothing to export and no dialog opens.
TEST_F(MenuGETest, ExportToGisWritesIntoTheChosenFolderAfterAnAnalysis)
{
    QTemporaryDir dir;
    attiva("EsportaGis_MEN");
    EXPECT_TRUE(dialoghi.empty());
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_TRUE(messaggi[0].testo.contains("run an analysis first")) << messaggi[0].testo.toStdString();

    QFile::copy(QString(LP_TEST_DATA) + "/kestrel_istanti.txt", dir.path() + "/kestrel_istanti.txt");
    risposta = dir.path() + "/kestrel_istanti.txt";
    attiva("CaricaTraiettorie_KESTREL_MEN");
    attiva("Analisi_singola_MEN");
    messaggi.clear();
    dialoghi.clear();
    QDir(dir.path()).mkdir("gis");
    risposta = dir.path() + "/gis/my export.gpkg";
    attiva("EsportaGis_MEN");
    ASSERT_EQ(dialoghi.size(), 1u);
    EXPECT_EQ(dialoghi[0].modo, QFileDialog::AcceptSave);
    EXPECT_EQ(dialoghi[0].nomeProposto, "collisions");
    EXPECT_TRUE(QFile::exists(dir.path() + "/gis/collisions.gpkg"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/gis/areas.tif"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/gis/my export.gpkg"));
    // A KESTREL dataset has no location: the user is told, then shown what was written.
    ASSERT_EQ(messaggi.size(), 2u);
    EXPECT_TRUE(messaggi[0].testo.contains("not georeferenced")) << messaggi[0].testo.toStdString();
    EXPECT_TRUE(messaggi[1].testo.contains(dir.path() + "/gis/collisions.gpkg")) << messaggi[1].testo.toStdString();
    ASSERT_EQ(finti.campiOfferti.size(), 1u);
    EXPECT_EQ(finti.campiOfferti[0], QStringList({"", ""}));
}

// The frame of the export is typed as the command line's --crs and --origin give it: a CRS and
// an origin place the files, a fault in them is told before anything is written, and the last
// frame used is offered again.
TEST_F(MenuGETest, ExportToGisTakesTheCrsAndOriginTyped)
{
    QTemporaryDir dir;
    QFile::copy(QString(LP_TEST_DATA) + "/kestrel_istanti.txt", dir.path() + "/kestrel_istanti.txt");
    risposta = dir.path() + "/kestrel_istanti.txt";
    attiva("CaricaTraiettorie_KESTREL_MEN");
    attiva("Analisi_singola_MEN");
    risposta = dir.path() + "/collisions.gpkg";
    const QString gpkg = dir.path() + "/collisions.gpkg";

    struct Caso {
        QStringList campi;
        const char* errore;  // nullptr: written
    };
    const Caso casi[] = {
        {{"EPSG:abc", "500000,4500000"}, "CRS takes EPSG:NNNN"},
        {{"EPSG:32632", "500000;4500000"}, "Origin takes X0,Y0 in metres"},
        {{"EPSG:32632", ""}, "CRS and Origin go together"},
        {{"EPSG:4326", "500000,4500000"}, "is not a projected CRS in metres"},
        {{" EPSG:32632 ", "500000,4500000.5"}, nullptr},
    };
    for (const Caso& c : casi) {
        QFile::remove(gpkg);
        messaggi.clear();
        finti.rispostaCampi = c.campi;
        attiva("EsportaGis_MEN");
        if (c.errore) {
            EXPECT_FALSE(QFile::exists(gpkg)) << c.errore;
            ASSERT_EQ(messaggi.size(), 1u) << c.errore;
            EXPECT_TRUE(messaggi[0].testo.contains(c.errore)) << messaggi[0].testo.toStdString();
        } else {
            EXPECT_TRUE(QFile::exists(gpkg));
            // Placed in a CRS: no warning, only the list of files.
            ASSERT_EQ(messaggi.size(), 1u);
            EXPECT_TRUE(messaggi[0].testo.startsWith("Written:")) << messaggi[0].testo.toStdString();
        }
    }
    // A faulty frame is not remembered; the one that was used is offered next time.
    finti.annullaCampi = true;
    QFile::remove(gpkg);
    messaggi.clear();
    attiva("EsportaGis_MEN");
    EXPECT_EQ(finti.campiOfferti.back(), QStringList({"EPSG:32632", "500000,4500000.5"}));
    EXPECT_FALSE(QFile::exists(gpkg));
    EXPECT_TRUE(messaggi.empty());
}

// Files of the folder that fail to load hold nothing up: the run goes on and ends with one
// message naming each of them and its reason.
TEST_F(MenuGETest, MultipleAnalysisNamesTheSkippedFilesInOneMessageAtTheEnd)
{
    QTemporaryDir dir;
    QFile::copy(QString(LP_TEST_DATA) + "/kestrel_istanti.txt", dir.path() + "/kestrel_istanti.txt");
    QFile::copy(QString(LP_TEST_DATA) + "/kestrel_senza_identificativo.txt", dir.path() + "/senza.txt");
    QFile vuoto(dir.path() + "/vuoto.txt");
    ASSERT_TRUE(vuoto.open(QIODevice::WriteOnly));
    vuoto.close();

    risposta = dir.path() + "/kestrel_istanti.txt";
    attiva("CaricaTraiettorie_KESTREL_MEN");
    ASSERT_TRUE(messaggi.empty()) << messaggi[0].testo.toStdString();
    attiva("Analisi_multipla_MEN");
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].icona, QMessageBox::Warning);
    // One line per file, its reason on the same line.
    const QStringList righe = messaggi[0].testo.split("\r\n");
    for (const QString nome : {"senza.txt", "vuoto.txt"})
        EXPECT_EQ(righe.filter(QRegularExpression("^" + nome + ": Manca una delle colonne necessarie: identificativo")).size(), 1)
            << messaggi[0].testo.toStdString();
    EXPECT_FALSE(messaggi[0].testo.contains("kestrel_istanti")) << messaggi[0].testo.toStdString();
    const std::vector<std::string> riepilogo =
        leggiRighe((dir.path() + "/Tabelle/Valori medi 3 L.0.txt").toStdString());
    ASSERT_GE(riepilogo.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(riepilogo.end() - 3, riepilogo.end()),
              (std::vector<std::string>{"File scartati:\t2", "\tsenza.txt", "\tvuoto.txt"}));
}

// The options dialog of "Open simulator trajectories...", driven as a user would: the kind comes
// from the file, only its options are enabled, and they reach the load.
TEST_F(MenuGETest, SimulatorTrajectoriesAskTheKindsOptions)
{
    struct Caso {
        const char* file;
        const char* tipo;
        const char* campoAttivo;    // the option field that must be enabled ("" for none)
        const char* testo;          // typed into it
        size_t istanti;
    };
    const std::string dati = LP_TEST_DATA;
    const std::string tipi = dati + "/sumo/tipi_piccolo.rou.xml";
    const Caso casi[] = {
        {"/highd/01_tracks.csv", "HIGHD", "OgniN_TXT", "2", 2},
        {"/sumo/fcd_piccolo.xml", "SUMO", "FileTipi_TXT", tipi.c_str(), 4},
        {"/ngsim/ngsim_piccolo.csv", "NGSIM", "", "", 4},  // no options: no dialog
    };
    for (const Caso& c : casi) {
        risposta = QString::fromStdString(dati + c.file);
        bool dialogoVisto = false;
        // No timer left behind when no dialog is expected: it would answer a later one.
        if (*c.campoAttivo) QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->objectName() != "DialogoSimulatore") return;
            dialogoVisto = true;
            auto* n = d->findChild<QSpinBox*>("OgniN_TXT");
            auto* t = d->findChild<QLineEdit*>("FileTipi_TXT");
            EXPECT_EQ(n->isEnabled(), std::string(c.campoAttivo) == "OgniN_TXT");
            EXPECT_EQ(t->isEnabled(), std::string(c.campoAttivo) == "FileTipi_TXT");
            QWidget* campo = std::string(c.campoAttivo) == "OgniN_TXT" ? static_cast<QWidget*>(n) : t;
            if (auto* spin = qobject_cast<QSpinBox*>(campo)) spin->selectAll();
            if (auto* edit = qobject_cast<QLineEdit*>(campo)) edit->clear();
            QTest::keyClicks(campo, c.testo);
            QTest::keyClick(campo, Qt::Key_Return);  // the default button: OK
        });
        attiva("CaricaTraiettorie_Simulatore_MEN");
        EXPECT_EQ(dialogoVisto, std::string(c.campoAttivo) != "") << c.file;
        const Sessione& s = w->sessione();
        EXPECT_EQ(s.Dataset.TipoSorgente, c.tipo) << c.file;
        EXPECT_EQ(s.Dataset.Istanti.size(), c.istanti) << c.file;
        QListWidget* lista = trova<QListWidget>("Lista_File_LST");
        ASSERT_EQ(lista->count(), 1) << c.file;
        EXPECT_EQ("/" + lista->item(0)->text().toStdString(), std::string(c.file).substr(std::string(c.file).rfind('/')));
        if (std::string(c.tipo) == "SUMO") {
            // The vType file typed reached the load: the car is 4.5 m long (5 m without it).
            ASSERT_GT(s.Dataset.Istanti[0].count(), 0);
            EXPECT_EQ(s.Dataset.Istanti[0].veicolo(0).LunghezzaSagoma, 4.5);
        }
    }
    // The options stay for the next load.
    EXPECT_EQ(w->sessione().Simulatore.FileTipi, std::vector<std::string>{tipi});
    EXPECT_EQ(w->sessione().Simulatore.OgniN, 2);
    // NGSIM warns about its repeated row.
    ASSERT_FALSE(messaggi.empty());
    EXPECT_TRUE(messaggi.back().testo.contains("righe ripetute")) << messaggi.back().testo.toStdString();

    // Cancelling the options loads nothing.
    messaggi.clear();
    risposta = QString::fromStdString(dati + "/highd/01_tracks.csv");
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    attiva("CaricaTraiettorie_Simulatore_MEN");
    EXPECT_EQ(w->sessione().Dataset.TipoSorgente, "NGSIM");
    EXPECT_TRUE(messaggi.empty());
}
