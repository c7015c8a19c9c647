#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/wait.h>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Esito {
    int codice;
    std::string out;
};

/// Runs the command line with `argomenti` (already quoted for the shell); stderr is dropped.
Esito esegui(const std::string& argomenti)
{
    const std::string comando = std::string("'") + LP_CLI_BIN + "' " + argomenti + " 2>/dev/null";
    Esito e{-1, {}};
    FILE* p = popen(comando.c_str(), "r");
    if (!p) return e;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) e.out.append(buf, n);
    const int stato = pclose(p);
    e.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    return e;
}

std::string leggi(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct FrequenzeCli : ::testing::Test {
    fs::path dir;
    std::string tabella;
    void SetUp() override
    {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("lp_cli_freq_" + std::to_string(rd()));
        fs::create_directories(dir);
        tabella = (dir / "Occorrenze - Energia 3 L.0.txt").string();
        std::ofstream(tabella) << "Energia\tOccorrenze\n1000\t5\n2500\t1\n3000\t2\n600000\t2\n";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string q(const std::string& s) const { return "'" + s + "'"; }
};

} // namespace

TEST_F(FrequenzeCli, ThresholdChoicesPrintTheTable)
{
    struct Case { std::string opzioni; std::string atteso; };
    const Case cases[] = {
        {"", "Frequenza\t%Frequenza\tSoglie\n6\t60,000\t2500\n2\t20,000\t10000\n0\t0,000\t50000\n"
             "0\t0,000\t100000\n0\t0,000\t500000\n2\t20,000\t500000\n"},
        {"--thresholds uniform", "Frequenza\t%Frequenza\tSoglie\n8\t80,000\t100000\n0\t0,000\t200000\n"
                                 "0\t0,000\t300000\n0\t0,000\t400000\n0\t0,000\t500000\n2\t20,000\t500000\n"},
        {"--thresholds '2500,5;3000;3000'", "Frequenza\t%Frequenza\tSoglie\n6\t60,000\t2500,5\n2\t20,000\t3000\n"
                                            "2\t20,000\t3000\n"},
        {"--thresholds 100", "Frequenza\t%Frequenza\tSoglie\n10\t100,000\t100\n"},
    };
    for (const Case& c : cases) {
        const Esito e = esegui("frequency " + q(tabella) + " " + c.opzioni);
        EXPECT_EQ(e.codice, 0) << c.opzioni;
        EXPECT_EQ(e.out, c.atteso) << c.opzioni;
    }
}

TEST_F(FrequenzeCli, SaveAllAppendsPngWhenMissingThenDropsIt)
{
    for (const std::string nome : {"Grafico", "Grafico.png"}) {
        const Esito e = esegui("frequency " + q(tabella) + " --save-all " + q((dir / nome).string()));
        ASSERT_EQ(e.codice, 0) << nome;
        EXPECT_EQ(leggi(dir / "Grafico soglie.txt"), e.out);
        EXPECT_TRUE(fs::file_size(dir / "Grafico piramide.png") > 0);
        EXPECT_TRUE(fs::file_size(dir / "Grafico frequenze.png") > 0);
        fs::remove(dir / "Grafico soglie.txt");
    }
    // The same picture whichever way the name was typed: one drawing for both front ends.
    const std::string primo = leggi(dir / "Grafico piramide.png");
    ASSERT_EQ(esegui("frequency " + q(tabella) + " --save-all " + q((dir / "Altro").string())).codice, 0);
    EXPECT_EQ(leggi(dir / "Altro piramide.png"), primo);
}

TEST_F(FrequenzeCli, Errors)
{
    EXPECT_EQ(esegui("frequency").codice, 2);
    EXPECT_EQ(esegui("frequency " + q(tabella) + " --bogus").codice, 2);
    EXPECT_EQ(esegui("frequency " + q(tabella) + " --thresholds").codice, 2);
    EXPECT_EQ(esegui("frequency " + q((dir / "absent.txt").string())).codice, 1);
    EXPECT_EQ(esegui("frequency " + q(tabella) + " --thresholds '1;x'").codice, 1);
    EXPECT_EQ(esegui("frequency " + q(tabella) + " --save-all " + q((dir / "no" / "x").string())).codice, 1);
    // The global option needs nine energy thresholds.
    EXPECT_EQ(esegui("--thresholds '1;2;3' frequency " + q(tabella)).codice, 1);
    EXPECT_EQ(esegui("--thresholds '1;2;3;4;5;6;7;8;9' frequency " + q(tabella)).codice, 0);
}
