#include "analyses/Comandi.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"

#include "../TestUtil.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The command's own files; the area windows' maps and matrices ("Aree ...") are counted apart.
std::set<std::string> nomi(const fs::path& cartella)
{
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(cartella)) {
        std::string n = e.path().filename().string();
        if (n.rfind("Aree ", 0) != 0) out.insert(n);
    }
    return out;
}

size_t fileAree(const fs::path& cartella)
{
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(cartella))
        if (e.path().filename().string().rfind("Aree ", 0) == 0) ++n;
    return n;
}

// A fresh folder holding empty files with the given names.
class CartellaDati {
public:
    explicit CartellaDati(const std::vector<std::string>& file = {})
    {
        mPath = fs::temp_directory_path() / ("lp_analisi_" + std::to_string(::getpid()) + "_" + std::to_string(sContatore++));
        fs::remove_all(mPath);
        fs::create_directories(mPath);
        for (const std::string& f : file) std::ofstream(mPath / f) << "";
    }
    ~CartellaDati() { fs::remove_all(mPath); }
    const fs::path& path() const { return mPath; }

private:
    fs::path mPath;
    static inline int sContatore = 0;
};

// Three instants: too few for anything to be examined, so no projection is needed.
ListeIstanti piccolo()
{
    ListeIstanti ist(3);
    for (int i = 0; i < 3; ++i) {
        Veicolo v;
        v.Identificativo = 1;
        v.Istante = i * 0.1;
        v.Velocita = 36;
        ist[size_t(i)].Voci.push_back({"1", v});
    }
    return ist;
}

// Stands in for the trajectory reader: sets the name and folder as a reader does.
void caricaFinto(Sessione& s, const std::string& path)
{
    const fs::path p(path);
    if (!fs::exists(p)) throw IoError("Cannot open '" + path + "'");
    const std::string file = p.filename().string();
    s.Dataset.NomeDataset = file.substr(0, file.size() >= 4 ? file.size() - 4 : 0);
    s.Dataset.CartellaDataset = p.parent_path().string();
    s.Dataset.Istanti = piccolo();
    s.Dataset.EstensioneX = 50;
    s.Dataset.EstensioneY = 40;
}

class AnalisiMultiplaTest : public ::testing::Test {
protected:
    CartellaDati dati{{"a.txt", "b.txt", "c.txt"}};
    Sessione s;

    void SetUp() override
    {
        s.Formato = NumberFormat::Comma;
        s.Dataset.CartellaDataset = dati.path().string();
        s.Dataset.ListaFile = {"a.txt", "b.txt", "c.txt"};
        s.Dataset.EstensioneX = 50;
        s.Dataset.EstensioneY = 40;
    }
};

} // namespace

TEST(AnalisiSingola, PreparesDrawingsClearsStopAndRuns)
{
    Sessione s;
    s.Dataset.Istanti = piccolo();
    s.Dataset.NomeDataset = "rete1";
    s.Dataset.EstensioneX = 50.25;
    s.Dataset.EstensioneY = 40;
    s.Dataset.AnalisiMultiplaInCorso = true;
    s.Campi.FermaAnalisi = true;
    s.Campi.Angolo_TXT = "20";
    s.Campi.LimiteEnergiaMinima_TXT = "100";
    analisiSingola(s);
    EXPECT_FALSE(s.Campi.FermaAnalisi);
    EXPECT_FALSE(s.Dataset.AnalisiMultiplaInCorso);
    EXPECT_EQ(s.Imp.Angolo, 20);
    EXPECT_EQ(s.Imp.LimiteEnergiaMinima, 100);
    // 50.25 m at 2 px/m is 100.5 px: halves go to even.
    EXPECT_EQ(s.Disegni.Disegno_IMG.size(), QSize(100, 80));
    EXPECT_EQ(s.Disegni.Sbandamenti_IMG.size(), QSize(100, 80));
    EXPECT_EQ(s.Disegni.Disegno_IMG.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_EQ(s.Console.back(), "Traiettorie:\trete1");
    EXPECT_NE(std::find(s.Console.begin(), s.Console.end(), "Collisioni:\t0"), s.Console.end());
    EXPECT_EQ(s.Tabella_TXT.righe(), 1u);
    EXPECT_TRUE(s.Risultati.AnalisiEseguita);
}

TEST(AnalisiSingola, FieldThatIsNotANumberEndsTheCommand)
{
    Sessione s;
    s.Dataset.Istanti = piccolo();
    s.Campi.LimiteEnergiaMinima_TXT = "250";
    s.Campi.Angolo_TXT = "quindici";
    try {
        analisiSingola(s);
        FAIL() << "no error";
    } catch (const CommandError& e) {
        EXPECT_NE(std::string(e.what()).find("Angle"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("quindici"), std::string::npos) << e.what();
    }
    // The fields are read before anything changes: a bad one leaves the settings as they were.
    EXPECT_EQ(s.Imp.LimiteEnergiaMinima, 0);
    EXPECT_FALSE(s.Risultati.AnalisiEseguita);
}

TEST_F(AnalisiMultiplaTest, PooledWritesOneFolder)
{
    s.Campi.NonMostrareLaTabella = false;
    analisiMultiplaCon(s, caricaFinto);
    const fs::path tabelle = dati.path() / "Tabelle";
    const std::set<std::string> expected{"a - tabella 3 L.0.txt", "b - tabella 3 L.0.txt", "c - tabella 3 L.0.txt",
                                         "Valori medi 3 L.0.txt", "Tipi sbandamenti 3 L.0.png",
                                         "Tipi sbandamenti - Legenda 3 L.0.png", "Collisioni 3 L.0.png",
                                         "Collisioni - Legenda 3 L.0.png"};
    EXPECT_EQ(nomi(tabelle), expected);
    // Two windows, each with three maps, three legends and three matrices, plus six extra matrices.
    EXPECT_EQ(fileAree(tabelle), 24u);
    const std::vector<std::string> riepilogo = leggiRighe(tabelle / "Valori medi 3 L.0.txt");
    ASSERT_GE(riepilogo.size(), 3u);
    EXPECT_EQ(riepilogo.back(), "File analizati:\t3");
    EXPECT_EQ(riepilogo[riepilogo.size() - 2], "Traiettorie:\tc");
    EXPECT_EQ(riepilogo.front(), "Energia impatto\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[J=kg*m^2/s^2]");
    EXPECT_EQ(leggiRighe(tabelle / "b - tabella 3 L.0.txt").size(), 1u);  // header only: no collision
    EXPECT_TRUE(s.Dataset.AnalisiMultiplaInCorso);
    EXPECT_EQ(QImage(QString::fromStdString((tabelle / "Collisioni 3 L.0.png").string())).size(), QSize(100, 80));
}

TEST_F(AnalisiMultiplaTest, FieldTextsAppearVerbatimInTheNames)
{
    s.Campi.TempoDistrazione_TXT = "2,5";
    s.Campi.LimiteEnergiaMinima_TXT = "1000";
    s.Campi.NonMostrareLaTabella = false;
    s.Campi.DisegnaCollisioniSbandamento = false;
    analisiMultiplaCon(s, caricaFinto);
    const std::set<std::string> expected{"a - tabella 2,5 L.1000.txt", "b - tabella 2,5 L.1000.txt",
                                         "c - tabella 2,5 L.1000.txt", "Valori medi 2,5 L.1000.txt",
                                         "Collisioni 2,5 L.1000.png", "Collisioni - Legenda 2,5 L.1000.png"};
    EXPECT_EQ(nomi(dati.path() / "Tabelle"), expected);
}

TEST_F(AnalisiMultiplaTest, IndividuallyOneFolderPerDataset)
{
    s.Campi.AnalizzaFileSingolarmente = true;
    s.Campi.NonMostrareLaTabella = false;
    s.Dataset.AnalisiMultiplaInCorso = true;
    analisiMultiplaCon(s, caricaFinto);
    EXPECT_FALSE(fs::exists(dati.path() / "Tabelle"));
    for (const std::string n : {"a", "b", "c"}) {
        const fs::path cartella = dati.path() / ("Tabelle " + n);
        const std::set<std::string> expected{n + " - tabella 3 L.0.txt", "Valori medi 3 L.0.txt",
                                             "Tipi sbandamenti 3 L.0.png", "Tipi sbandamenti - Legenda 3 L.0.png",
                                             "Collisioni 3 L.0.png", "Collisioni - Legenda 3 L.0.png"};
        EXPECT_EQ(nomi(cartella), expected) << n;
        EXPECT_EQ(leggiRighe(cartella / "Valori medi 3 L.0.txt").back(), "Traiettorie:\t" + n);
    }
    EXPECT_FALSE(s.Dataset.AnalisiMultiplaInCorso);
}

TEST_F(AnalisiMultiplaTest, EmptyListWritesTheTwoLineSummary)
{
    s.Dataset.ListaFile.clear();
    analisiMultiplaCon(s, caricaFinto);
    const fs::path tabelle = dati.path() / "Tabelle";
    EXPECT_EQ(leggiRighe(tabelle / "Valori medi 3 L.0.txt"),
              (std::vector<std::string>{"Nessun dataset da analizzare", "File analizati:\t0"}));
    EXPECT_TRUE(fs::exists(tabelle / "Collisioni 3 L.0.png"));
}

TEST_F(AnalisiMultiplaTest, EmptyListStillSavesTheFrequencyTables)
{
    s.Dataset.ListaFile.clear();
    s.Campi.ValutaOccorrenze = true;
    analisiMultiplaCon(s, caricaFinto);
    // No dataset, so empty pooled lists: each table holds its title line only.
    const fs::path tabelle = dati.path() / "Tabelle";
    EXPECT_EQ(leggiRighe(tabelle / "Occorrenze - Energia 3 L.0.txt"), (std::vector<std::string>{"Energia\tOccorrenze"}));
    EXPECT_EQ(leggiRighe(tabelle / "Occorrenze - Gravita 3 L.0.txt"), (std::vector<std::string>{"Gravita\tOccorrenze"}));
    EXPECT_EQ(leggiRighe(tabelle / "Valori medi 3 L.0.txt").back(), "File analizati:\t0");
}

TEST_F(AnalisiMultiplaTest, StopEndsTheWholeCommand)
{
    s.Campi.NonMostrareLaTabella = false;
    // The user ticks the box while the second dataset is being read.
    auto caricaEFerma = [](Sessione& ss, const std::string& path) {
        caricaFinto(ss, path);
        if (ss.Dataset.NomeDataset == "b") ss.Campi.FermaAnalisi = true;
    };
    s.Campi.FermaAnalisi = true;  // left ticked from before: cleared when the command starts
    analisiMultiplaCon(s, caricaEFerma);
    const fs::path tabelle = dati.path() / "Tabelle";
    EXPECT_TRUE(fs::exists(tabelle / "b - tabella 3 L.0.txt"));
    EXPECT_FALSE(fs::exists(tabelle / "c - tabella 3 L.0.txt"));
    const std::vector<std::string> riepilogo = leggiRighe(tabelle / "Valori medi 3 L.0.txt");
    EXPECT_EQ(riepilogo.back(), "File analizati:\t2");
    EXPECT_NE(std::find(riepilogo.begin(), riepilogo.end(), "Analisi interrotta dall'utente"), riepilogo.end());
    EXPECT_NE(std::find(riepilogo.begin(), riepilogo.end(), "Collisioni:\t0"), riepilogo.end());
    EXPECT_TRUE(fs::exists(tabelle / "Collisioni 3 L.0.png"));

    CartellaDati altri({"a.txt", "b.txt", "c.txt"});
    Sessione t;
    t.Dataset.CartellaDataset = altri.path().string();
    t.Dataset.ListaFile = {"a.txt", "b.txt", "c.txt"};
    t.Campi.AnalizzaFileSingolarmente = true;
    analisiMultiplaCon(t, caricaEFerma);
    EXPECT_TRUE(fs::exists(altri.path() / "Tabelle b" / "Valori medi 3 L.0.txt"));
    EXPECT_FALSE(fs::exists(altri.path() / "Tabelle c"));
}

// A file that fails to load is left out: the others are analysed, the summary names it.
TEST_F(AnalisiMultiplaTest, FailedLoadIsSkippedAndNamedAtTheEndOfTheSummary)
{
    s.Campi.NonMostrareLaTabella = false;
    fs::remove(dati.path() / "b.txt");
    const EsitoAnalisiMultipla esito = analisiMultiplaCon(s, caricaFinto);
    ASSERT_EQ(esito.Scartati.size(), 1u);
    EXPECT_EQ(esito.Scartati[0].Voce, "b.txt");
    EXPECT_NE(esito.Scartati[0].Motivo.find("Cannot open"), std::string::npos) << esito.Scartati[0].Motivo;
    const fs::path tabelle = dati.path() / "Tabelle";
    EXPECT_TRUE(fs::exists(tabelle / "a - tabella 3 L.0.txt"));
    EXPECT_FALSE(fs::exists(tabelle / "b - tabella 3 L.0.txt"));
    EXPECT_TRUE(fs::exists(tabelle / "c - tabella 3 L.0.txt"));
    std::vector<std::string> riepilogo = leggiRighe(tabelle / "Valori medi 3 L.0.txt");
    ASSERT_GE(riepilogo.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(riepilogo.end() - 4, riepilogo.end()),
              (std::vector<std::string>{"Traiettorie:\tc", "File analizati:\t2", "File scartati:\t1", "\tb.txt"}));
    // Every file written is reported, the summary among them.
    EXPECT_NE(std::find(esito.FileScritti.begin(), esito.FileScritti.end(), (tabelle / "Valori medi 3 L.0.txt").string()),
              esito.FileScritti.end());
    for (const std::string& f : esito.FileScritti) EXPECT_TRUE(fs::exists(f)) << f;

    // The last file failing: the summary is still that of the last dataset analysed.
    CartellaDati altri({"a.txt", "b.txt"});
    Sessione t;
    t.Dataset.CartellaDataset = altri.path().string();
    t.Dataset.ListaFile = {"a.txt", "b.txt", "c.txt"};
    t.Dataset.EstensioneX = 50;
    t.Dataset.EstensioneY = 40;
    EXPECT_EQ(analisiMultiplaCon(t, caricaFinto).Scartati.size(), 1u);
    riepilogo = leggiRighe(altri.path() / "Tabelle" / "Valori medi 3 L.0.txt");
    EXPECT_NE(std::find(riepilogo.begin(), riepilogo.end(), "Collisioni:\t0"), riepilogo.end());
    EXPECT_EQ(std::vector<std::string>(riepilogo.end() - 4, riepilogo.end()),
              (std::vector<std::string>{"Traiettorie:\tb", "File analizati:\t2", "File scartati:\t1", "\tc.txt"}));

    // Individually: no folder for the file that failed.
    CartellaDati singoli({"a.txt", "c.txt"});
    Sessione u;
    u.Dataset.CartellaDataset = singoli.path().string();
    u.Dataset.ListaFile = {"a.txt", "b.txt", "c.txt"};
    u.Campi.AnalizzaFileSingolarmente = true;
    EXPECT_EQ(analisiMultiplaCon(u, caricaFinto).Scartati.size(), 1u);
    EXPECT_TRUE(fs::exists(singoli.path() / "Tabelle a" / "Valori medi 3 L.0.txt"));
    EXPECT_FALSE(fs::exists(singoli.path() / "Tabelle b"));
    EXPECT_EQ(leggiRighe(singoli.path() / "Tabelle c" / "Valori medi 3 L.0.txt").back(), "Traiettorie:\tc");

    Sessione vuota;
    EXPECT_THROW(analisiMultiplaCon(vuota, caricaFinto), CommandError);
}

TEST_F(AnalisiMultiplaTest, EveryFileFailingWritesTheEmptySummaryAndTheSkippedFiles)
{
    for (const char* f : {"a.txt", "b.txt", "c.txt"}) fs::remove(dati.path() / f);
    const EsitoAnalisiMultipla esito = analisiMultiplaCon(s, caricaFinto);
    EXPECT_EQ(esito.Scartati.size(), 3u);
    EXPECT_EQ(leggiRighe(dati.path() / "Tabelle" / "Valori medi 3 L.0.txt"),
              (std::vector<std::string>{"Nessun dataset da analizzare", "File analizati:\t0", "File scartati:\t3",
                                        "\ta.txt", "\tb.txt", "\tc.txt"}));
}

TEST(AnalisiSingola, WithoutADatasetEndsTheCommand)
{
    Sessione s;
    EXPECT_THROW(analisiSingola(s), CommandError);
    EXPECT_TRUE(s.Console.empty());
}

// On the sample data, once the readers and projections exist: a pooled run over one dataset
// reports the same numbers as a single analysis of it.
TEST(AnalisiDatiCondivisi, PooledOverOneDatasetEqualsSingle)
{
    const fs::path sorgente = datiCondivisi() / "replications" / "kestrel" / "roundabout_seed42.txt";
    LP_NEEDS_SHARED_DATA(sorgente);
    CartellaDati dati;
    fs::copy_file(sorgente, dati.path() / "roundabout_seed42.txt");
    const std::string file = (dati.path() / "roundabout_seed42.txt").string();

    Sessione singola;
    caricaTraiettorieKestrel(singola, file);
    caricaRete(singola, (datiCondivisi() / "replications" / "network.txt").string());
    analisiSingola(singola);
    Sessione multipla;
    caricaTraiettorieKestrel(multipla, file);
    caricaRete(multipla, (datiCondivisi() / "replications" / "network.txt").string());
    multipla.Campi.NonMostrareLaTabella = false;
    analisiMultipla(multipla);

    std::vector<std::string> attese = singola.Console;
    std::vector<std::string> scritte = leggiRighe(dati.path() / "Tabelle" / "Valori medi 3 L.0.txt");
    ASSERT_EQ(scritte.back(), "File analizati:\t1");
    scritte.pop_back();
    auto senzaTempo = [](std::vector<std::string>& v) {
        v.erase(std::remove_if(v.begin(), v.end(),
                               [](const std::string& l) { return l.rfind("Tempo impiegato:", 0) == 0; }),
                v.end());
    };
    senzaTempo(attese);
    senzaTempo(scritte);
    EXPECT_EQ(scritte, attese);
    EXPECT_TRUE(fs::exists(dati.path() / "Tabelle" / "roundabout_seed42 - tabella 3 L.0.txt"));
}

TEST(AnalisiDatiCondivisi, ReplicationsPooledAndIndividually)
{
    const fs::path sorgente = datiCondivisi() / "replications" / "kestrel";
    LP_NEEDS_SHARED_DATA(sorgente);
    for (bool singolarmente : {false, true}) {
        CartellaDati dati;
        for (const auto& e : fs::directory_iterator(sorgente)) fs::copy_file(e.path(), dati.path() / e.path().filename());
        Sessione s;
        s.Campi.AnalizzaFileSingolarmente = singolarmente;
        s.Campi.NonMostrareLaTabella = false;
        caricaTraiettorieKestrel(s, (dati.path() / "roundabout_seed41.txt").string());
        analisiMultipla(s);
        const std::vector<std::string> seeds{"roundabout_seed41", "roundabout_seed42", "roundabout_seed43"};
        if (!singolarmente) {
            const fs::path tabelle = dati.path() / "Tabelle";
            for (const std::string& n : seeds) EXPECT_TRUE(fs::exists(tabelle / (n + " - tabella 3 L.0.txt"))) << n;
            EXPECT_EQ(leggiRighe(tabelle / "Valori medi 3 L.0.txt").back(), "File analizati:\t3");
            EXPECT_TRUE(fs::exists(tabelle / "Tipi sbandamenti - Legenda 3 L.0.png"));
        } else {
            for (const std::string& n : seeds) {
                const fs::path cartella = dati.path() / ("Tabelle " + n);
                EXPECT_TRUE(fs::exists(cartella / (n + " - tabella 3 L.0.txt"))) << n;
                EXPECT_EQ(leggiRighe(cartella / "Valori medi 3 L.0.txt").back(), "Traiettorie:\t" + n);
                EXPECT_TRUE(fs::exists(cartella / "Collisioni 3 L.0.png")) << n;
            }
        }
    }
}

namespace {

// Every file under `cartella` by its path relative to it, with its bytes; the summary's
// elapsed-time line left out.
std::map<std::string, std::string> contenuti(const fs::path& cartella)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(cartella)) {
        if (!e.is_regular_file()) continue;
        std::string testo = leggiFile(e.path());
        if (e.path().filename().string().rfind("Valori medi ", 0) == 0) {
            std::istringstream righe(testo);
            std::string riga, senza;
            while (std::getline(righe, riga))
                if (riga.rfind("Tempo impiegato:", 0) != 0) senza += riga + "\n";
            testo = senza;
        }
        out[fs::relative(e.path(), cartella).string()] = testo;
    }
    return out;
}

} // namespace

// A folder of replications with a note, an empty file and a saved summary beside them gives
// the files of the folder without them: only the summary gains the lines naming the three.
TEST(AnalisiDatiCondivisi, StrayFilesInTheFolderChangeNothingButTheSkippedLines)
{
    const fs::path sorgente = datiCondivisi() / "replications" / "kestrel";
    LP_NEEDS_SHARED_DATA(sorgente);
    for (bool singolarmente : {false, true}) {
        SCOPED_TRACE(singolarmente ? "individually" : "pooled");
        CartellaDati pulita, sporca;
        for (const CartellaDati* d : {&pulita, &sporca})
            for (const auto& e : fs::directory_iterator(sorgente)) fs::copy_file(e.path(), d->path() / e.path().filename());
        std::ofstream(sporca.path() / "appunti.txt") << "Replicazioni della rotatoria, seed 41-43\n";
        std::ofstream(sporca.path() / "0_vuoto.txt");
        std::ofstream(sporca.path() / "Valori medi 3 L.0.txt") << "Collisioni:\t12\nFile analizati:\t3\n";

        std::vector<EsitoAnalisiMultipla> esiti;
        for (const CartellaDati* d : {&pulita, &sporca}) {
            Sessione s;
            s.Campi.AnalizzaFileSingolarmente = singolarmente;
            s.Campi.NonMostrareLaTabella = false;
            s.Campi.ValutaOccorrenze = true;
            caricaTraiettorieKestrel(s, (d->path() / "roundabout_seed42.txt").string());
            esiti.push_back(analisiMultipla(s));
        }
        EXPECT_TRUE(esiti[0].Scartati.empty());
        ASSERT_EQ(esiti[1].Scartati.size(), 3u);
        EXPECT_EQ(esiti[1].Scartati[0].Voce, "0_vuoto.txt");
        EXPECT_EQ(esiti[1].Scartati[1].Voce, "appunti.txt");
        EXPECT_EQ(esiti[1].Scartati[2].Voce, "Valori medi 3 L.0.txt");
        for (const FileScartato& f : esiti[1].Scartati)
            EXPECT_NE(f.Motivo.find("Manca una delle colonne"), std::string::npos) << f.Motivo;

        std::map<std::string, std::string> attesi = contenuti(pulita.path());
        std::map<std::string, std::string> scritti = contenuti(sporca.path());
        for (const char* f : {"appunti.txt", "0_vuoto.txt", "Valori medi 3 L.0.txt"}) scritti.erase(f);
        if (!singolarmente)
            attesi["Tabelle/Valori medi 3 L.0.txt"] +=
                "File scartati:\t3\n\t0_vuoto.txt\n\tappunti.txt\n\tValori medi 3 L.0.txt\n";
        ASSERT_EQ(scritti.size(), attesi.size());
        for (const auto& [nome, testo] : attesi) EXPECT_TRUE(scritti[nome] == testo) << nome;
    }
}
