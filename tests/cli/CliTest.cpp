#include "CliUtil.h"

#include "../TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace fs = std::filesystem;

namespace {

class Cli : public ::testing::Test {
protected:
    EsitoCli esegui(const std::vector<std::string>& args) { return eseguiCli(args, mDir); }

    // "Label\tvalue" lines of `info` as a map, the File line kept whole.
    static std::map<std::string, std::string> campi(const std::string& info)
    {
        std::map<std::string, std::string> m;
        std::istringstream in(info);
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.find('\t');
            m[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
        }
        return m;
    }

    CartellaTemporanea mCartella;
    const fs::path mDir{mCartella.path()};
};

} // namespace

TEST_F(Cli, InfoDescribesTheSharedDatasets)
{
    const fs::path dati = datiCondivisi();
    LP_NEEDS_SHARED_DATA(dati);
    struct Case {
        const char* scenario;
        const char* file;
        const char* istanti;
        const char* osservazioni;
        const char* segnaposto;
        const char* ostacoli;
        const char* archi;
        const char* lista;
    };
    const Case cases[] = {
        // SUMO's times kept: the first instant at 120 s gives 240 leading placeholders.
        {"intersection_4arm", "intersection_4arm.txt", "720", "17397", "240", "66", "60", "intersection_4arm.txt"},
        // 0,1 s written as decimal text: no false gap, one list per time.
        {"motorway_onramp", "motorway_onramp.txt", "1000", "28149", "0", "168", "28", "motorway_onramp.txt"},
        {"urban_grid_3x3", "urban_grid_3x3.txt", "400", "18065", "0", "105", "408", "urban_grid_3x3.txt"},
        {"replications", "roundabout_seed42.txt", "240", "6839", "0", "68", "84",
         "roundabout_seed41.txt\troundabout_seed42.txt\troundabout_seed43.txt"},
    };
    for (const Case& c : cases) {
        const fs::path cartella = dati / c.scenario / "kestrel";
        // The network option comes first; it is still read after the trajectories, with their comma.
        const EsitoCli e = esegui({"--network", (dati / c.scenario / "network.txt").string(), "--kestrel",
                                (cartella / c.file).string(), "info"});
        ASSERT_EQ(e.rc, 0) << c.scenario << ": " << e.err;
        EXPECT_EQ(e.err.find("ATTENZIONE"), std::string::npos) << c.scenario << ": " << e.err;
        std::vector<std::string> etichette;
        std::istringstream in(e.out);
        for (std::string line; std::getline(in, line);) etichette.push_back(line.substr(0, line.find('\t')));
        EXPECT_EQ(etichette, (std::vector<std::string>{"NomeDataset", "CartellaDataset", "Istanti", "Osservazioni",
                                                        "Segnaposto", "EstensioneX", "EstensioneY", "Ostacoli",
                                                        "Archi", "File"}));
        auto m = campi(e.out);
        EXPECT_EQ(m["NomeDataset"], fs::path(c.file).stem().string());
        EXPECT_EQ(m["CartellaDataset"], cartella.string());
        EXPECT_EQ(m["Istanti"], c.istanti) << c.scenario;
        EXPECT_EQ(m["Osservazioni"], c.osservazioni) << c.scenario;
        EXPECT_EQ(m["Segnaposto"], c.segnaposto) << c.scenario;
        EXPECT_EQ(m["Ostacoli"], c.ostacoli) << c.scenario;
        EXPECT_EQ(m["Archi"], c.archi) << c.scenario;
        EXPECT_EQ(m["File"], c.lista) << c.scenario;
        EXPECT_EQ(m["EstensioneX"].find('.'), std::string::npos) << "comma separator: " << m["EstensioneX"];
        std::string y = m["EstensioneY"];
        std::replace(y.begin(), y.end(), ',', '.');
        EXPECT_GT(std::stod(y), 20.0) << c.scenario;
    }
}

TEST_F(Cli, SsamConvertedTableReadsBackIdentically)
{
    const fs::path dati = datiCondivisi();
    LP_NEEDS_SHARED_DATA(dati);
    int provati = 0;
    for (const auto& scenario : fs::directory_iterator(dati)) {
        if (!fs::is_directory(scenario.path() / "ssam")) continue;
        for (const auto& csv : fs::directory_iterator(scenario.path() / "ssam")) {
            const std::string nome = csv.path().stem().string();
            const fs::path convertita = mDir / (nome + ".txt");
            const fs::path riletta = mDir / (nome + " riletta.txt");
            const EsitoCli ssam = esegui({"--ssam", csv.path().string(), "--save-converted", convertita.string(), "info"});
            ASSERT_EQ(ssam.rc, 0) << ssam.err;
            const EsitoCli kestrel = esegui({"--kestrel", convertita.string(), "export-table", riletta.string()});
            ASSERT_EQ(kestrel.rc, 0) << kestrel.err;
            EXPECT_EQ(leggiFile(convertita), leggiFile(riletta)) << nome;
            const EsitoCli info = esegui({"--kestrel", convertita.string(), "info"});
            auto a = campi(ssam.out), b = campi(info.out);
            for (const char* k : {"NomeDataset", "Istanti", "Osservazioni", "Segnaposto", "EstensioneX", "EstensioneY"})
                EXPECT_EQ(a[k], b[k]) << nome << " " << k;
            // The SSAM file list holds the folder's .csv files.
            EXPECT_NE(a["File"].find(nome + ".csv"), std::string::npos) << a["File"];
            EXPECT_EQ(a["File"].find(".txt"), std::string::npos) << a["File"];
            ++provati;
        }
    }
    EXPECT_GE(provati, 4);
}

TEST_F(Cli, SsamWithoutSaveAnswerWritesNothing)
{
    const fs::path csv = mDir / "d" / "esempio.csv";
    fs::create_directories(csv.parent_path());
    fs::copy_file(fs::path(LP_TEST_DATA) / "ssam_esempio.csv", csv);
    const EsitoCli e = esegui({"--ssam", csv.string(), "export-table", (mDir / "t.txt").string()});
    ASSERT_EQ(e.rc, 0) << e.err;
    EXPECT_EQ(leggiFile(mDir / "t.txt"), leggiFile(fs::path(LP_TEST_DATA) / "ssam_esempio_convertita.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(csv.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(Cli, LoadMessagesAndErrorsGoToStderr)
{
    const EsitoCli senza = esegui({"--kestrel", std::string(LP_TEST_DATA) + "/kestrel_senza_identificativo.txt", "info"});
    // The message, then the error: the command does not run on the empty dataset.
    EXPECT_EQ(senza.rc, 1);
    EXPECT_NE(senza.err.find("Manca una delle colonne necessarie:\r\nidentificativo,Velocita\r\n"), std::string::npos);
    EXPECT_NE(senza.err.find("kestrel_senza_identificativo.txt: not loaded"), std::string::npos) << senza.err;
    EXPECT_EQ(senza.out, "");

    const EsitoCli gap = esegui({"--kestrel", std::string(LP_TEST_DATA) + "/kestrel_intervallo.txt", "info"});
    EXPECT_NE(gap.err.find("ATTENZIONE.\r\nProblema tra gli intervalli: 1,2...0,5"), std::string::npos);

    const EsitoCli errore = esegui({"--kestrel", std::string(LP_TEST_DATA) + "/kestrel_errore_conversione.txt", "info"});
    EXPECT_EQ(errore.rc, 1);
    EXPECT_NE(errore.err.find("line 5, column 'Velocità': '12.5' is not a valid number"), std::string::npos)
        << errore.err;

    const EsitoCli rete = esegui({"--network", (mDir / "manca.txt").string(), "info"});
    EXPECT_EQ(rete.rc, 1);
    EXPECT_NE(rete.err.find("manca.txt"), std::string::npos) << rete.err;

    EXPECT_EQ(esegui({"export-table"}).rc, 2);
}

TEST_F(Cli, SimulatorInputsLoadAndWrongCombinationsAreUsageErrors)
{
    const std::string dati = LP_TEST_DATA;
    struct Caso {
        std::vector<std::string> args;
        const char* osservazioni;
        const char* archi;
    };
    const Caso casi[] = {
        // The network's frame and its lanes; the vType sizes.
        {{"--sumo-net", dati + "/sumo/rotatoria.net.xml", "--fcd", dati + "/sumo/fcd/rotatoria.xml.gz", "--vtypes",
          dati + "/sumo/rotatoria.rou.xml", "info"},
         "1759", "72"},
        {{"--highd", dati + "/highd/01_tracks.csv", "--every", "2", "info"}, "5", "0"},
        {{"--ngsim", dati + "/ngsim/ngsim_piccolo.csv", "info"}, "7", "0"},
    };
    for (const Caso& c : casi) {
        const EsitoCli e = eseguiCli(c.args, mDir);
        ASSERT_EQ(e.rc, 0) << e.err;
        auto m = campi(e.out);
        EXPECT_EQ(m["Osservazioni"], c.osservazioni) << c.args[1];
        EXPECT_EQ(m["Archi"], c.archi) << c.args[1];
    }
    // Refused before anything is read, with the rule broken named on stderr.
    const std::string unaSola = "give one of --kestrel, --ssam, --trj, --fcd, --highd and --ngsim";
    const std::pair<std::vector<std::string>, std::string> sbagliati[] = {
        {{"--fcd", "a.xml", "--ngsim", "b.csv", "info"}, unaSola},
        {{"--trj", "a.trj", "--kestrel", "b.txt", "info"}, unaSola},
        {{"--every", "2", "--ngsim", "b.csv", "info"}, "--every goes with --highd"},
        {{"--highd", "a_tracks.csv", "--every", "0", "info"}, "--every takes a whole number from 1 on, not '0'"},
        {{"--vtypes", "t.rou.xml", "--kestrel", "a.txt", "info"}, "--vtypes goes with --fcd"},
        {{"--sumo-polys", "p.add.xml", "info"}, "--sumo-polys and --poly-kinds go with --sumo-net"},
        {{"--network", "r.txt", "--sumo-net", "n.net.xml", "info"}, "give either --network or --sumo-net, not both"},
    };
    for (const auto& [args, regola] : sbagliati) {
        const EsitoCli e = eseguiCli(args, mDir);
        EXPECT_EQ(e.rc, 2) << args[0] << " " << args[2];
        EXPECT_EQ(e.err, "lantern-pilot-cli: " + regola + "\nTry 'lantern-pilot-cli --help'.\n");
        EXPECT_EQ(e.out, "");
    }
}
