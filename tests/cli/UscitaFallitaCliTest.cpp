// A command whose output cannot be written ends with exit code 1 and a message naming the
// path, and leaves what was on disk as it was.
#include "CliUtil.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class UscitaFallita : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(mDir / "dati");
        fs::copy_file(fs::path(LP_TEST_DATA) / "kestrel_istanti.txt", mDir / "dati" / "kestrel_istanti.txt");
    }

    /// Runs the command line; returns the exit code and fills mErr with its stderr.
    int esegui(const std::vector<std::string>& args)
    {
        const EsitoCli e = eseguiCli(args, mDir);
        mErr = e.err;
        return e.rc;
    }

    size_t fileNellaCartella() const
    {
        size_t n = 0;
        for (const auto& e : fs::recursive_directory_iterator(mDir)) n += e.is_regular_file() ? 1 : 0;
        return n;
    }

    CartellaTemporanea mCartella;
    const fs::path mDir{mCartella.path()};
    std::string mErr;
};

} // namespace

TEST_F(UscitaFallita, TablesFolderBlockedByAFileEndsTheMultipleAnalysis)
{
    // A regular file named like the results folder stops root as well as any user.
    std::ofstream(mDir / "dati" / "Tabelle") << "not a folder";
    const size_t prima = fileNellaCartella();
    EXPECT_EQ(esegui({"--kestrel", (mDir / "dati" / "kestrel_istanti.txt").string(), "multiple"}), 1);
    EXPECT_NE(mErr.find("Tabelle"), std::string::npos) << mErr;
    EXPECT_EQ(leggiFile(mDir / "dati" / "Tabelle"), "not a folder");
    EXPECT_EQ(fileNellaCartella(), prima) << "a file was left behind";
}

TEST_F(UscitaFallita, SaveNamesThatCannotBeWrittenEndTheCommand)
{
    const std::string tabella = (mDir / "tabella.txt").string();
    std::ofstream(tabella) << "Energia\tOccorrenze\n1000\t5\n2500\t1\n";
    fs::create_directory(mDir / "risultati.txt");
    const size_t prima = fileNellaCartella();
    struct Caso {
        std::vector<std::string> args;
        const char* nome;
    };
    const Caso casi[] = {
        {{"--kestrel", (mDir / "dati" / "kestrel_istanti.txt").string(), "single", "--save-results",
          (mDir / "risultati.txt").string()},
         "risultati.txt"},
        {{"frequency", tabella, "--save-all", (mDir / "tabella.txt" / "grafico.png").string()}, "grafico"},
        {{"--kestrel", (mDir / "dati" / "kestrel_istanti.txt").string(), "export-table",
          (mDir / "risultati.txt").string()},
         "risultati.txt"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(esegui(c.args), 1) << c.nome;
        EXPECT_NE(mErr.find(c.nome), std::string::npos) << mErr;
    }
    EXPECT_TRUE(fs::is_directory(mDir / "risultati.txt"));
    EXPECT_EQ(fileNellaCartella(), prima) << "a file was left behind";
}
