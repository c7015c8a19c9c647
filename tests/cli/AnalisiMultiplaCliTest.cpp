// The multiple analysis and the zone analysis as a script runs them: skipped files, exit
// statuses, what goes to stdout and stderr.
#include "CliUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> righe(const std::string& testo)
{
    std::vector<std::string> out;
    std::istringstream in(testo);
    for (std::string r; std::getline(in, r);) out.push_back(r);
    return out;
}

bool iniziaCon(const std::string& s, const std::string& prefisso) { return s.rfind(prefisso, 0) == 0; }

// Stderr of a command whose stderr is a file: whole lines only, nothing rewritten in place
// (a message's own line breaks aside).
void righeIntere(const std::string& err, bool conMessaggi = false)
{
    if (!conMessaggi) {
        EXPECT_EQ(err.find('\r'), std::string::npos) << err;
    }
    if (!err.empty()) {
        EXPECT_EQ(err.back(), '\n') << err;
    }
}

class AnalisiMultiplaCli : public ::testing::Test {
protected:
    EsitoCli esegui(const std::vector<std::string>& args) { return eseguiCli(args, mDir); }

    // The three files a folder of replications gathers: a note, an empty file, a saved summary.
    static void aggiungiEstranei(const fs::path& cartella)
    {
        std::ofstream(cartella / "appunti.txt") << "Replicazioni della rotatoria\n";
        std::ofstream(cartella / "0_vuoto.txt");
        std::ofstream(cartella / "Valori medi 3 L.0.txt") << "Collisioni:\t12\nFile analizati:\t3\n";
    }

    CartellaTemporanea mCartella;
    const fs::path mDir{mCartella.path()};
};

} // namespace

TEST_F(AnalisiMultiplaCli, SkippedFilesEndWithStatusThreeAfterEveryOutput)
{
    const fs::path sorgente = datiCondivisi() / "replications" / "kestrel";
    LP_NEEDS_SHARED_DATA(sorgente);
    const fs::path dati = mDir / "kestrel";
    fs::create_directories(dati);
    for (const auto& e : fs::directory_iterator(sorgente)) fs::copy_file(e.path(), dati / e.path().filename());
    aggiungiEstranei(dati);

    const EsitoCli e = esegui({"--kestrel", (dati / "roundabout_seed41.txt").string(), "multiple"});
    EXPECT_EQ(e.rc, 3) << e.err;
    righeIntere(e.err);
    const std::vector<std::string> err = righe(e.err);
    for (const char* f : {"0_vuoto.txt", "appunti.txt", "Valori medi 3 L.0.txt"}) {
        const std::string atteso = "skipped " + (dati / f).string() + ": Manca una delle colonne necessarie";
        EXPECT_EQ(std::count_if(err.begin(), err.end(), [&](const std::string& r) { return iniziaCon(r, atteso); }), 1)
            << f << "\n" << e.err;
    }
    EXPECT_NE(std::find(err.begin(), err.end(), "Output folder: " + (dati / "Tabelle").string()), err.end()) << e.err;

    // A log: one line per dataset, then at most one per tenth of its work.
    size_t dataset = 0, dalDataset = 0;
    for (const std::string& r : err) {
        if (!r.empty() && r.back() == '%') {
            EXPECT_LE(++dalDataset, 10u) << e.err;
        } else if (iniziaCon(r, "Dataset ")) {
            ++dataset;
            dalDataset = 0;
        }
    }
    EXPECT_EQ(dataset, 6u) << e.err;

    // Stdout: every file written, once each, and nothing else.
    std::set<std::string> scritti;
    for (const auto& f : fs::recursive_directory_iterator(dati / "Tabelle"))
        if (f.is_regular_file()) scritti.insert(f.path().string());
    const std::vector<std::string> out = righe(e.out);
    EXPECT_EQ(std::set<std::string>(out.begin(), out.end()), scritti);
    EXPECT_EQ(out.size(), scritti.size());

    const std::vector<std::string> riepilogo = leggiRighe(dati / "Tabelle" / "Valori medi 3 L.0.txt");
    ASSERT_GE(riepilogo.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(riepilogo.end() - 5, riepilogo.end()),
              (std::vector<std::string>{"File analizati:\t3", "File scartati:\t3", "\t0_vuoto.txt", "\tappunti.txt",
                                        "\tValori medi 3 L.0.txt"}));
}

TEST_F(AnalisiMultiplaCli, QuietLeavesOnlyTheMessages)
{
    const fs::path dati = mDir / "dati";
    fs::create_directories(dati);
    fs::copy_file(fs::path(LP_TEST_DATA) / "kestrel_istanti.txt", dati / "kestrel_istanti.txt");
    std::ofstream(dati / "vuoto.txt");

    for (bool quiet : {false, true}) {
        std::vector<std::string> args{"--kestrel", (dati / "kestrel_istanti.txt").string(), "--individually"};
        if (quiet) args.insert(args.begin(), "--quiet");
        args.push_back("multiple");
        const EsitoCli e = esegui(args);
        EXPECT_EQ(e.rc, 3) << e.err;
        righeIntere(e.err);
        EXPECT_EQ(e.err.find("Dataset ") == std::string::npos, quiet) << e.err;
        EXPECT_EQ(e.err.find('%') == std::string::npos, quiet) << e.err;
        EXPECT_NE(e.err.find("skipped " + (dati / "vuoto.txt").string() + ": "), std::string::npos) << e.err;
        EXPECT_NE(e.err.find("Output folder: " + (dati / "Tabelle kestrel_istanti").string() + "\n"), std::string::npos)
            << e.err;
        EXPECT_NE(e.out.find((dati / "Tabelle kestrel_istanti" / "Valori medi 3 L.0.txt").string() + "\n"),
                  std::string::npos)
            << e.out;
        EXPECT_FALSE(fs::exists(dati / "Tabelle vuoto"));
    }
}

// A file that does not load ends every command with status 1 and names the file; a command
// never runs on the empty dataset it leaves.
TEST_F(AnalisiMultiplaCli, FailedLoadsAndMissingDataAreErrors)
{
    const fs::path malformati = fs::path(LP_TEST_DATA) / "malformed";
    std::ofstream(mDir / "vuoto.txt");
    const std::vector<fs::path> file = {mDir / "vuoto.txt",
                                        fs::path(LP_TEST_DATA) / "kestrel_senza_identificativo.txt",
                                        malformati / "k_senza_istante.txt",
                                        malformati / "k_testo_in_numero.txt",
                                        malformati / "k_binario.txt",
                                        malformati / "k_utf16le.txt",
                                        malformati / "k_solo_titolo.txt"};
    for (const fs::path& f : file) {
        for (const char* comando : {"info", "single", "multiple"}) {
            SCOPED_TRACE(f.filename().string() + " " + comando);
            const EsitoCli e = esegui({"--kestrel", f.string(), comando});
            EXPECT_EQ(e.rc, 1) << e.err;
            EXPECT_EQ(e.out, "");
            EXPECT_NE(e.err.find(f.string()), std::string::npos) << e.err;
            righeIntere(e.err, true);
        }
    }
    const fs::path ssam = malformati / "s_vuoto.csv";
    EXPECT_EQ(esegui({"--ssam", ssam.string(), "info"}).rc, 1);

    const EsitoCli single = esegui({"single"});
    EXPECT_EQ(single.rc, 1);
    EXPECT_EQ(single.out, "");
    EXPECT_NE(single.err.find("no dataset is loaded"), std::string::npos) << single.err;
    EXPECT_EQ(single.err.find("intervallo"), std::string::npos) << single.err;
    EXPECT_EQ(std::count(single.err.begin(), single.err.end(), '\n'), 1) << single.err;

    const EsitoCli aiuto = esegui({"--help"});
    EXPECT_NE(aiuto.out.find("  3  finished, some inputs skipped"), std::string::npos) << aiuto.out;
    EXPECT_NE(aiuto.out.find("--quiet"), std::string::npos);
}

// The zone analysis reads the grids of an analysis run with other texts than the defaults,
// without a trajectory option; among several sets --grids picks one.
TEST_F(AnalisiMultiplaCli, ZonesReadTheGridsOfAnyAnalysis)
{
    const fs::path sorgente = datiCondivisi() / "replications";
    LP_NEEDS_SHARED_DATA(sorgente / "kestrel" / "roundabout_seed41.txt");
    const fs::path dati = mDir / "kestrel";
    fs::create_directories(dati);
    fs::copy_file(sorgente / "kestrel" / "roundabout_seed41.txt", dati / "roundabout_seed41.txt");
    EsitoCli e = esegui({"--quiet", "--kestrel", (dati / "roundabout_seed41.txt").string(), "--network",
                         (sorgente / "network.txt").string(), "--time", "2,5", "--min-energy", "100", "multiple"});
    ASSERT_EQ(e.rc, 0) << e.err;
    const fs::path tabelle = dati / "Tabelle";
    ASSERT_TRUE(fs::exists(tabelle / "Aree energia media Totale 2,5  L.100.txt"));

    // One zone over the whole grid of 5 m cells (the zone file gives metres).
    const std::vector<std::string> matrice = leggiRighe(tabelle / "Aree collisioni Totale 2,5  L.100.txt");
    ASSERT_GT(matrice.size(), 1u);
    const size_t righeGriglia = matrice.size() - 1;
    const size_t colonne = size_t(std::count(matrice[0].begin(), matrice[0].end(), '\t'));
    const fs::path zon = mDir / "zone.zon";
    std::ofstream(zon, std::ios::binary)
        << "Dimensione celle della griglia in metri\n5\nScala della rete\n2\nDelta istante temporale\n0,5\n"
           "nome\tx\ty\tlarghezza\taltezza\nTutto\t0\t0\t" << colonne * 5 << "\t" << righeGriglia * 5 << "\n";
    e = esegui({"zones", zon.string(), tabelle.string()});
    ASSERT_EQ(e.rc, 0) << e.err;
    const std::vector<std::string> prima = righe(e.out);
    ASSERT_EQ(prima.size(), 2u) << e.out;
    EXPECT_TRUE(iniziaCon(prima[1], "Tutto\t0\t0\t" + std::to_string(colonne * 5) + "\t" +
                                        std::to_string(righeGriglia * 5) + "\t"))
        << prima[1];
    // Collision is the 14th column: the grid holds the run's collisions.
    std::vector<std::string> campi;
    std::istringstream riga(prima[1]);
    for (std::string c; std::getline(riga, c, '\t');) campi.push_back(c);
    ASSERT_EQ(campi.size(), 16u);
    EXPECT_NE(campi[13], "0") << prima[1];
    righeIntere(e.err);

    // A second set: the command cannot guess, and says which sets there are.
    for (const auto& f : fs::directory_iterator(tabelle)) {
        const std::string nome = f.path().filename().string();
        const size_t k = nome.find("2,5  L.100.txt");
        if (k != std::string::npos) fs::copy_file(f.path(), tabelle / (nome.substr(0, k) + "4  L.0.txt"));
    }
    e = esegui({"zones", zon.string(), tabelle.string()});
    EXPECT_EQ(e.rc, 1);
    EXPECT_NE(e.err.find("\"2,5  L.100\", \"4  L.0\""), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("--grids"), std::string::npos) << e.err;
    e = esegui({"zones", zon.string(), tabelle.string(), "--grids", "4  L.0"});
    EXPECT_EQ(e.rc, 0) << e.err;
    EXPECT_EQ(righe(e.out), prima);
    e = esegui({"zones", zon.string(), tabelle.string(), "--grids", "3  L.0"});
    EXPECT_EQ(e.rc, 1);
    EXPECT_NE(e.err.find("3  L.0"), std::string::npos) << e.err;
}

// Each dataset's folder is named as its table is, whatever the length of its kind's ending.
TEST_F(AnalisiMultiplaCli, IndividualFoldersCarryTheDatasetName)
{
    const fs::path dati = mDir / "fcd";
    fs::create_directories(dati);
    fs::copy_file(fs::path(LP_TEST_DATA) / "sumo" / "fcd" / "rotatoria.xml.gz", dati / "rotatoria.xml.gz");
    const EsitoCli e = esegui({"--fcd", (dati / "rotatoria.xml.gz").string(), "--individually", "multiple"});
    ASSERT_EQ(e.rc, 0) << e.err;
    EXPECT_TRUE(fs::exists(dati / "Tabelle rotatoria" / "Valori medi 3 L.0.txt")) << e.out;
    EXPECT_FALSE(fs::exists(dati / "Tabelle rotatoria.xm"));
}
