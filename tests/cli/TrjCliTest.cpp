#include "CliUtil.h"

#include "../TestUtil.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;

// A .trj file and the same records written as SSAM text (the fixtures' pairs) are one dataset:
// every command writes the same bytes from either.
namespace {

const char* const kCoppie[] = {"le_metri_104", "be_piedi_30", "be_metri_30_scala", "le_piedi_104_scala"};

// The elapsed time of a run is the one line that may differ between two runs.
std::string senzaTempo(const std::string& testo)
{
    std::string out;
    std::istringstream in(testo);
    std::string riga;
    while (std::getline(in, riga))
        if (riga.rfind("Tempo impiegato:", 0) != 0) out += riga + '\n';
    return out;
}

// Every file under `cartella`, by relative path.
std::map<std::string, std::string> contenuti(const fs::path& cartella)
{
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(cartella))
        if (e.is_regular_file()) m[fs::relative(e.path(), cartella).string()] = senzaTempo(leggiFile(e.path()));
    return m;
}

class TrjCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(mTrj);
        fs::create_directories(mCsv);
        for (const char* nome : kCoppie) {
            const fs::path base = fs::path(LP_TEST_DATA) / "trj" / nome;
            fs::copy_file(base.string() + ".trj", mTrj / (std::string(nome) + ".trj"));
            fs::copy_file(base.string() + ".csv", mCsv / (std::string(nome) + ".csv"));
        }
    }

    EsitoCli esegui(const std::vector<std::string>& args) { return eseguiCli(args, mDir); }
    std::string trj(const std::string& nome) const { return (mTrj / (nome + ".trj")).string(); }
    std::string csv(const std::string& nome) const { return (mCsv / (nome + ".csv")).string(); }

    CartellaTemporanea mCartella;
    const fs::path mDir{mCartella.path()};
    const fs::path mTrj = mDir / "trj";
    const fs::path mCsv = mDir / "csv";
};

} // namespace

TEST_F(TrjCli, InfoTableAndSingleAnalysisAreThoseOfTheTextRendering)
{
    for (const std::string nome : kCoppie) {
        SCOPED_TRACE(nome);
        const EsitoCli infoTrj = esegui({"--trj", trj(nome), "info"});
        const EsitoCli infoCsv = esegui({"--ssam", csv(nome), "info"});
        ASSERT_EQ(infoTrj.rc, 0) << infoTrj.err;
        ASSERT_EQ(infoCsv.rc, 0) << infoCsv.err;
        // The file list holds the folder's files of the loaded kind.
        std::string atteso = infoCsv.out;
        for (size_t p; (p = atteso.find(".csv")) != std::string::npos;) atteso.replace(p, 4, ".trj");
        atteso.replace(atteso.find(mCsv.string()), mCsv.string().size(), mTrj.string());
        EXPECT_EQ(infoTrj.out, atteso);
        EXPECT_EQ(infoTrj.err, infoCsv.err);

        // export-table, and the converted table the load offers to save.
        const fs::path tabTrj = mDir / "tab_trj.txt", tabCsv = mDir / "tab_csv.txt", offerta = mDir / "offerta.txt";
        ASSERT_EQ(esegui({"--trj", trj(nome), "--save-converted", offerta.string(), "export-table", tabTrj.string()}).rc, 0);
        ASSERT_EQ(esegui({"--ssam", csv(nome), "export-table", tabCsv.string()}).rc, 0);
        EXPECT_EQ(leggiFile(tabTrj), leggiFile(tabCsv));
        EXPECT_EQ(leggiFile(offerta), leggiFile(tabCsv));
        EXPECT_GT(leggiFile(tabCsv).size(), 1000u);

        const fs::path collTrj = mDir / "coll_trj.txt", collCsv = mDir / "coll_csv.txt";
        const EsitoCli singTrj = esegui({"--trj", trj(nome), "--show-table", "single", "--save-table", collTrj.string()});
        const EsitoCli singCsv = esegui({"--ssam", csv(nome), "--show-table", "single", "--save-table", collCsv.string()});
        ASSERT_EQ(singTrj.rc, 0) << singTrj.err;
        ASSERT_EQ(singCsv.rc, 0) << singCsv.err;
        EXPECT_EQ(senzaTempo(singTrj.out), senzaTempo(singCsv.out));
        EXPECT_EQ(leggiFile(collTrj), leggiFile(collCsv));
    }
    // The fixtures hold collisions, so the comparison covers the engine's whole output.
    const EsitoCli e = esegui({"--trj", trj("le_metri_104"), "single"});
    EXPECT_NE(e.out.find("Collisioni:\t20\t"), std::string::npos) << e.out;
}

TEST_F(TrjCli, MultipleAnalysisOverTheFolderWritesTheFilesOfTheTextFolder)
{
    for (const bool singolarmente : {false, true}) {
        SCOPED_TRACE(singolarmente ? "individually" : "pooled");
        std::vector<std::string> opzioni = {"--frequencies"};
        if (singolarmente) opzioni.push_back("--individually");
        auto avvia = [&](const char* tipo, const std::string& file) {
            std::vector<std::string> args = opzioni;
            args.insert(args.end(), {tipo, file, "multiple"});
            return esegui(args);
        };
        const EsitoCli a = avvia("--trj", trj("be_metri_30_scala"));
        const EsitoCli b = avvia("--ssam", csv("be_metri_30_scala"));
        ASSERT_EQ(a.rc, 0) << a.err;
        ASSERT_EQ(b.rc, 0) << b.err;
        auto risultatiTrj = contenuti(mTrj), risultatiCsv = contenuti(mCsv);
        // Beside the datasets themselves, the same result files with the same content.
        for (const char* nome : kCoppie) {
            EXPECT_EQ(risultatiTrj.erase(std::string(nome) + ".trj"), 1u);
            EXPECT_EQ(risultatiCsv.erase(std::string(nome) + ".csv"), 1u);
        }
        EXPECT_GE(risultatiTrj.size(), singolarmente ? 4u * 4 : 4u);
        EXPECT_EQ(risultatiTrj, risultatiCsv);
        for (const fs::path& c : {mTrj, mCsv})
            for (const auto& e : fs::directory_iterator(c))
                if (e.is_directory()) fs::remove_all(e.path());
    }
}

TEST_F(TrjCli, OptionsHelpAndErrors)
{
    EXPECT_NE(esegui({"--help"}).out.find("--trj FILE"), std::string::npos);
    for (const char* altro : {"--kestrel", "--ssam"}) {
        const EsitoCli e = esegui({altro, csv("le_metri_104"), "--trj", trj("le_metri_104"), "info"});
        EXPECT_EQ(e.rc, 2) << altro;
        EXPECT_NE(e.err.find("give one of --kestrel, --ssam, --trj"), std::string::npos) << e.err;
    }
    const std::string rotto = std::string(LP_TEST_DATA) + "/malformed/t_tipo_sconosciuto.trj";
    const EsitoCli e = esegui({"--trj", rotto, "info"});
    EXPECT_EQ(e.rc, 1);
    EXPECT_NE(e.err.find(rotto + ", byte 75: unknown record type 9"), std::string::npos) << e.err;
}

// Written by SUMO's trace exporter (version 3.0, Z option, metres): it loads and analyses.
TEST_F(TrjCli, SumoTraceExporterFileLoadsAndAnalyses)
{
    const std::string sumo = std::string(LP_TEST_DATA) + "/trj/sumo_griglia.trj";
    const EsitoCli info = esegui({"--trj", sumo, "info"});
    ASSERT_EQ(info.rc, 0) << info.err;
    EXPECT_NE(info.out.find("Istanti\t181\nOsservazioni\t3221\nSegnaposto\t1\n"), std::string::npos) << info.out;
    const EsitoCli single = esegui({"--trj", sumo, "single"});
    ASSERT_EQ(single.rc, 0) << single.err;
    const size_t pos = single.out.find("Collisioni:\t");
    ASSERT_NE(pos, std::string::npos) << single.out;
    EXPECT_GT(std::stoi(single.out.substr(pos + 12)), 0) << single.out.substr(pos, 40);
    EXPECT_NE(single.out.find("Traiettorie:\tsumo_griglia"), std::string::npos);
}
