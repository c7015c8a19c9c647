#include "DialoghiFinti.h"
#include "ui/MenuGE.h"
#include "ui/RecentFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MenuGEFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings().clear();
        qunsetenv("LANTERN_PILOT_START_DIR");
        ASSERT_TRUE(cartella.isValid());
        w = nuovaFinestra();
    }
    void TearDown() override { qunsetenv("LANTERN_PILOT_START_DIR"); }

    /// A window as the program makes it at start-up (a restart reads the same settings).
    std::unique_ptr<TMenuGEN> nuovaFinestra()
    {
        auto f = std::make_unique<TMenuGEN>();
        f->setDialoghi(finti);
        return f;
    }

    /// A fixture file copied into the scratch folder under `nome`.
    QString copia(const char* fixture, const QString& nome, const QString& sottocartella = {})
    {
        const QString dir = sottocartella.isEmpty() ? cartella.path() : cartella.path() + "/" + sottocartella;
        QDir().mkpath(dir);
        const QString path = dir + "/" + nome;
        EXPECT_TRUE(QFile::copy(QString(LP_TEST_DATA) + "/" + fixture, path)) << fixture;
        return path;
    }

    /// Drops `file` on the window as a file manager does, and lets the loads run.
    void lascia(TMenuGEN& finestra, const QStringList& file)
    {
        QMimeData dati;
        QList<QUrl> url;
        for (const QString& f : file) url << QUrl::fromLocalFile(f);
        dati.setUrls(url);
        QDragEnterEvent entra(QPoint(300, 200), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&finestra, &entra);
        ASSERT_TRUE(entra.isAccepted());
        QDropEvent lascia(QPointF(300, 200), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&finestra, &lascia);
        ASSERT_TRUE(lascia.isAccepted());
        QApplication::processEvents();
    }

    static QStringList vociMenu(TMenuGEN& finestra, const char* menu)
    {
        QStringList testi;
        for (QAction* a : finestra.findChild<QMenu*>(menu)->actions()) testi << a->text();
        return testi;
    }

    QTemporaryDir cartella;
    DialoghiFinti finti;
    std::unique_ptr<TMenuGEN> w;
};

} // namespace

// A network and trajectories are both .txt: the network is told by its content, and loads after
// the trajectories whatever the order they were dropped in.
TEST_F(MenuGEFile, DroppedFilesOpenAsTheirKind)
{
    const QString rete = copia("rete.txt", "ostacoli.txt");
    const QString traiettorie = copia("kestrel_istanti.txt", "prova.txt");
    lascia(*w, {rete, traiettorie});
    EXPECT_TRUE(finti.messaggi.empty()) << finti.messaggi[0].testo.toStdString();
    const Sessione& s = w->sessione();
    EXPECT_EQ(s.Dataset.TipoSorgente, "KESTREL");
    EXPECT_FALSE(s.Dataset.Istanti.empty());
    EXPECT_EQ(s.Dataset.CartellaDataset, cartella.path().toStdString());
    EXPECT_FALSE(s.Rete.Ostacoli.empty());

    const QString ssam = copia("ssam_esempio.csv", "ssam.csv");
    lascia(*w, {ssam});
    EXPECT_EQ(w->sessione().Dataset.TipoSorgente, "SSAM");
    EXPECT_FALSE(w->sessione().Dataset.Istanti.empty());
}

TEST_F(MenuGEFile, ADroppedFileOfNoKnownKindIsRefusedByName)
{
    QFile immagine(cartella.path() + "/mappa.png");
    ASSERT_TRUE(immagine.open(QIODevice::WriteOnly));
    immagine.write("\x89PNG");
    immagine.close();
    lascia(*w, {immagine.fileName()});
    ASSERT_EQ(finti.messaggi.size(), 1u);
    EXPECT_TRUE(finti.messaggi[0].testo.contains("mappa.png")) << finti.messaggi[0].testo.toStdString();
    EXPECT_TRUE(w->sessione().Dataset.Istanti.empty());
    EXPECT_TRUE(RecentFiles::entries("trajectories").isEmpty());
}

// What was opened is offered again after a restart, newest first; an entry opens its file
// again as its kind, and an entry whose file is gone is dropped with a word to the user.
TEST_F(MenuGEFile, RecentFilesOutliveTheWindowAndOpenAgain)
{
    EXPECT_FALSE(w->findChild<QMenu*>("TraiettorieRecenti_MEN")->isEnabled());
    const QString primo = copia("kestrel_istanti.txt", "primo.txt");
    const QString secondo = copia("ssam_esempio.csv", "secondo.csv");
    const QString rete = copia("rete.txt", "rete.txt", "reti");
    finti.risposta = primo;
    w->findChild<QAction*>("CaricaTraiettorie_KESTREL_MEN")->trigger();
    finti.risposta = secondo;
    w->findChild<QAction*>("CaricaTraiettorie_SSAM_MEN")->trigger();
    finti.risposta = rete;
    w->findChild<QAction*>("Carica_Ostacoli_MEN")->trigger();
    ASSERT_TRUE(finti.messaggi.empty()) << finti.messaggi[0].testo.toStdString();

    w.reset();
    w = nuovaFinestra();
    EXPECT_EQ(vociMenu(*w, "TraiettorieRecenti_MEN"),
              QStringList({"&1 " + QDir::toNativeSeparators(secondo), "&2 " + QDir::toNativeSeparators(primo)}));
    EXPECT_EQ(vociMenu(*w, "RetiRecenti_MEN"), QStringList({"&1 " + QDir::toNativeSeparators(rete)}));

    // The older entry opens as KESTREL, although the last load was SSAM, and moves to the top.
    finti.dialoghi.clear();
    w->findChild<QAction*>("TraiettorieRecenti_MEN_2")->trigger();
    EXPECT_TRUE(finti.dialoghi.empty());
    EXPECT_EQ(w->sessione().Dataset.TipoSorgente, "KESTREL");
    EXPECT_EQ(w->sessione().Dataset.NomeDataset, "primo");
    EXPECT_TRUE(vociMenu(*w, "TraiettorieRecenti_MEN")[0].endsWith("primo.txt"));
    w->findChild<QAction*>("RetiRecenti_MEN_1")->trigger();
    EXPECT_FALSE(w->sessione().Rete.Ostacoli.empty());

    QFile::remove(secondo);
    w->findChild<QAction*>("TraiettorieRecenti_MEN_2")->trigger();
    ASSERT_EQ(finti.messaggi.size(), 1u);
    EXPECT_EQ(finti.messaggi[0].icona, QMessageBox::Warning);
    EXPECT_TRUE(finti.messaggi[0].testo.contains("secondo.csv"));
    EXPECT_EQ(vociMenu(*w, "TraiettorieRecenti_MEN").size(), 1);
}

TEST_F(MenuGEFile, RecentListKeepsEachFileOnceUpToItsLength)
{
    for (int i = 0; i < RecentFiles::MaxEntries + 3; ++i)
        RecentFiles::add("trajectories", {"KESTREL", QString("/dati/%1.txt").arg(i), {}});
    RecentFiles::add("trajectories", {"SSAM", "/dati/5.txt", {}});
    const QList<RecentFiles::Entry> voci = RecentFiles::entries("trajectories");
    ASSERT_EQ(voci.size(), RecentFiles::MaxEntries);
    EXPECT_EQ(voci[0].path, "/dati/5.txt");
    EXPECT_EQ(voci[0].kind, "SSAM");
    EXPECT_EQ(voci[1].path, QString("/dati/%1.txt").arg(RecentFiles::MaxEntries + 2));
    for (qsizetype i = 1; i < voci.size(); ++i) EXPECT_NE(voci[i].path, "/dati/5.txt");
    EXPECT_TRUE(RecentFiles::entries("networks").isEmpty());
}

// Where each dialog opens: the start folder before anything is known, then the folder last
// used for that kind of file, also after a restart; saves go beside the loaded dataset.
TEST_F(MenuGEFile, DialogsStartInTheRememberedFolder)
{
    QDir().mkpath(cartella.path() + "/esempi");
    qputenv("LANTERN_PILOT_START_DIR", (cartella.path() + "/esempi").toUtf8());
    const QString traiettorie = copia("kestrel_istanti.txt", "prova.txt", "dati");
    const QString rete = copia("rete.txt", "rete.txt", "reti");

    finti.risposta = traiettorie;
    w->findChild<QAction*>("CaricaTraiettorie_KESTREL_MEN")->trigger();
    finti.risposta = rete;
    w->findChild<QAction*>("Carica_Ostacoli_MEN")->trigger();
    ASSERT_EQ(finti.dialoghi.size(), 2u);
    EXPECT_EQ(finti.dialoghi[0].cartella, cartella.path() + "/esempi");
    // The dataset's folder comes before the start folder.
    EXPECT_EQ(finti.dialoghi[1].cartella, cartella.path() + "/dati");

    w.reset();
    w = nuovaFinestra();
    finti.dialoghi.clear();
    finti.risposta.reset();
    w->findChild<QAction*>("CaricaTraiettorie_SSAM_MEN")->trigger();
    w->findChild<QAction*>("Carica_Rete_SUMO_MEN")->trigger();
    w->findChild<QAction*>("SalvaRisultati_MEN")->trigger();
    ASSERT_EQ(finti.dialoghi.size(), 3u);
    EXPECT_EQ(finti.dialoghi[0].cartella, cartella.path() + "/dati");
    EXPECT_EQ(finti.dialoghi[1].cartella, cartella.path() + "/reti");
    EXPECT_EQ(finti.dialoghi[2].cartella, cartella.path() + "/esempi");

    finti.risposta = traiettorie;
    w->findChild<QAction*>("CaricaTraiettorie_KESTREL_MEN")->trigger();
    finti.dialoghi.clear();
    finti.risposta.reset();
    w->findChild<QAction*>("SalvaRisultati_MEN")->trigger();
    ASSERT_EQ(finti.dialoghi.size(), 1u);
    EXPECT_EQ(finti.dialoghi[0].cartella, cartella.path() + "/dati");
}

TEST_F(MenuGEFile, EverySaveSaysWhatWasWrittenAndWhere)
{
    finti.risposta = copia("kestrel_istanti.txt", "prova.txt");
    w->findChild<QAction*>("CaricaTraiettorie_KESTREL_MEN")->trigger();
    w->findChild<QAction*>("Analisi_singola_MEN")->trigger();
    struct Caso {
        const char* voce;
        const char* file;
        const char* atteso;
    };
    const Caso casi[] = {
        {"SalvaRisultati_MEN", "risultati.txt", "Results saved to %1/risultati.txt"},
        {"SalvaTabellaCollisioniSingole_MEN", "tabella.txt", "Individual collisions table saved to %1/tabella.txt"},
        {"SalvaImmagini_MEN", "disegno.png",
         "Images saved in %1: disegno.png, disegno - Legenda.png, disegno - Tipi sbandamenti.png, "
         "disegno - Tipi sbandamenti - Legenda.png"},
    };
    const QString dir = QDir::toNativeSeparators(cartella.path());
    for (const Caso& c : casi) {
        finti.messaggi.clear();
        finti.risposta = cartella.path() + "/" + c.file;
        w->statusBar()->clearMessage();
        w->findChild<QAction*>(c.voce)->trigger();
        ASSERT_TRUE(finti.messaggi.empty()) << c.voce << ": " << finti.messaggi[0].testo.toStdString();
        EXPECT_TRUE(QFile::exists(*finti.risposta)) << c.voce;
        EXPECT_EQ(w->statusBar()->currentMessage(), QString(c.atteso).arg(dir)) << c.voce;
    }
    // A cancelled save wrote nothing and says nothing.
    w->statusBar()->clearMessage();
    finti.risposta.reset();
    w->findChild<QAction*>("SalvaRisultati_MEN")->trigger();
    EXPECT_TRUE(w->statusBar()->currentMessage().isEmpty());
}

// Beside each dataset's bar, one bar for the whole multiple analysis: it only goes forward,
// names the dataset in hand and ends full.
TEST_F(MenuGEFile, MultipleAnalysisShowsItsOverallProgress)
{
    for (const char* nome : {"a.txt", "b.txt", "c.txt"}) copia("kestrel_istanti.txt", nome);
    finti.risposta = cartella.path() + "/a.txt";
    w->findChild<QAction*>("CaricaTraiettorie_KESTREL_MEN")->trigger();
    auto* generale = w->findChild<QProgressBar*>("BarraGenerale");
    ASSERT_NE(generale, nullptr);
    EXPECT_TRUE(generale->isHidden());

    QList<int> valori;
    QStringList formati;
    QObject::connect(generale, &QProgressBar::valueChanged, [&](int v) {
        valori << v;
        formati << generale->format();
    });
    w->findChild<QAction*>("Analisi_multipla_MEN")->trigger();
    ASSERT_FALSE(valori.isEmpty());
    EXPECT_FALSE(generale->isHidden());
    EXPECT_TRUE(std::is_sorted(valori.begin(), valori.end())) << "the overall bar went back";
    EXPECT_EQ(generale->value(), generale->maximum());
    EXPECT_TRUE(formati.contains("Dataset 1 of 3"));
    EXPECT_TRUE(formati.contains("Dataset 2 of 3"));
    EXPECT_EQ(generale->format(), "Dataset 3 of 3");
    EXPECT_TRUE(w->statusBar()->currentMessage().contains(QDir::toNativeSeparators(cartella.path() + "/Tabelle")))
        << w->statusBar()->currentMessage().toStdString();
}
