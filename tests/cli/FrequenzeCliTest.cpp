#include "CliUtil.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct FrequenzeCli : ::testing::Test {
    CartellaTemporanea cartella;
    const fs::path dir{cartella.path()};
    std::string tabella;
    void SetUp() override
    {
        tabella = (dir / "Occorrenze - Energia 3 L.0.txt").string();
        std::ofstream(tabella) << "Energia\tOccorrenze\n1000\t5\n2500\t1\n3000\t2\n600000\t2\n";
    }
    EsitoCli esegui(const std::vector<std::string>& args) const { return eseguiCli(args, dir); }
};

} // namespace

TEST_F(FrequenzeCli, ThresholdChoicesPrintTheTable)
{
    struct Case { std::vector<std::string> opzioni; std::string atteso; };
    const Case cases[] = {
        {{}, "Frequenza\t%Frequenza\tSoglie\n6\t60,000\t2500\n2\t20,000\t10000\n0\t0,000\t50000\n"
             "0\t0,000\t100000\n0\t0,000\t500000\n2\t20,000\t500000\n"},
        {{"--thresholds", "uniform"}, "Frequenza\t%Frequenza\tSoglie\n8\t80,000\t100000\n0\t0,000\t200000\n"
                                      "0\t0,000\t300000\n0\t0,000\t400000\n0\t0,000\t500000\n2\t20,000\t500000\n"},
        {{"--thresholds", "2500,5;3000;3000"}, "Frequenza\t%Frequenza\tSoglie\n6\t60,000\t2500,5\n2\t20,000\t3000\n"
                                               "2\t20,000\t3000\n"},
        {{"--thresholds", "100"}, "Frequenza\t%Frequenza\tSoglie\n10\t100,000\t100\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"frequency", tabella};
        args.insert(args.end(), c.opzioni.begin(), c.opzioni.end());
        const EsitoCli e = esegui(args);
        const std::string nome = c.opzioni.empty() ? "default" : c.opzioni.back();
        EXPECT_EQ(e.rc, 0) << nome;
        EXPECT_EQ(e.out, c.atteso) << nome;
    }
}

TEST_F(FrequenzeCli, SaveAllAppendsPngWhenMissingThenDropsIt)
{
    for (const std::string nome : {"Grafico", "Grafico.png"}) {
        // Each spelling must write all three files itself, not find the previous run's.
        for (const char* file : {"Grafico soglie.txt", "Grafico piramide.png", "Grafico frequenze.png"})
            fs::remove(dir / file);
        const EsitoCli e = esegui({"frequency", tabella, "--save-all", (dir / nome).string()});
        ASSERT_EQ(e.rc, 0) << nome;
        EXPECT_EQ(leggiFile(dir / "Grafico soglie.txt"), e.out);
        EXPECT_TRUE(fs::exists(dir / "Grafico piramide.png") && fs::file_size(dir / "Grafico piramide.png") > 0) << nome;
        EXPECT_TRUE(fs::exists(dir / "Grafico frequenze.png") && fs::file_size(dir / "Grafico frequenze.png") > 0) << nome;
    }
    // The same picture whichever way the name was typed: one drawing for both front ends.
    const std::string primo = leggiFile(dir / "Grafico piramide.png");
    ASSERT_EQ(esegui({"frequency", tabella, "--save-all", (dir / "Altro").string()}).rc, 0);
    EXPECT_EQ(leggiFile(dir / "Altro piramide.png"), primo);
}

TEST_F(FrequenzeCli, Errors)
{
    EXPECT_EQ(esegui({"frequency"}).rc, 2);
    EXPECT_EQ(esegui({"frequency", tabella, "--bogus"}).rc, 2);
    EXPECT_EQ(esegui({"frequency", tabella, "--thresholds"}).rc, 2);
    EXPECT_EQ(esegui({"frequency", (dir / "absent.txt").string()}).rc, 1);
    EXPECT_EQ(esegui({"frequency", tabella, "--thresholds", "1;x"}).rc, 1);
    EXPECT_EQ(esegui({"frequency", tabella, "--save-all", (dir / "no" / "x").string()}).rc, 1);
    // The global option needs nine energy thresholds.
    EXPECT_EQ(esegui({"--thresholds", "1;2;3", "frequency", tabella}).rc, 1);
    EXPECT_EQ(esegui({"--thresholds", "1;2;3;4;5;6;7;8;9", "frequency", tabella}).rc, 0);
}
