#include "CliUtil.h"
#include "../CartelleConfronto.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(CompareCli, WrongCommandLinesAreUsageErrors)
{
    CartellaTemporanea lavoro;
    struct Caso {
        std::vector<std::string> args;
        const char* messaggio;
    };
    const Caso casi[] = {
        {{"compare", "--a", "x"}, "both --a FOLDER and --b FOLDER"},
        {{"compare", "--a", "x", "--b"}, "--b needs a value"},
        {{"compare", "--a", "x", "--b", "y", "--kind", "csv"}, "--kind takes kestrel, ssam or fcd"},
        {{"compare", "--a", "x", "--b", "y", "--extra"}, "unknown argument '--extra'"},
    };
    for (const Caso& c : casi) {
        const EsitoCli e = eseguiCli(c.args, lavoro.path());
        EXPECT_EQ(e.rc, 2) << c.messaggio;
        EXPECT_NE(e.err.find(c.messaggio), std::string::npos) << e.err;
    }
}

TEST(CompareCli, ADesignWithOneDatasetFailsNamingIt)
{
    const CartelleBConUnDataset cartelle;
    const CartellaTemporanea& lavoro = cartelle.lavoro;
    const EsitoCli e = eseguiCli({"compare", "--a", (lavoro / "A").string(), "--b", (lavoro / "B").string()}, lavoro.path());
    EXPECT_EQ(e.rc, 1);
    EXPECT_NE(e.err.find("design B has 1 dataset ('solo.txt')"), std::string::npos) << e.err;
    EXPECT_FALSE(fs::exists(lavoro / "Confronto"));
    // Nothing was analysed before the refusal.
    EXPECT_FALSE(fs::exists(lavoro / "A" / "Tabelle uno"));
}

// Two folders of the sample replications, the second without the network and with a file that
// cannot be loaded: the four kinds of output in --out, stdout the statistics file, the settings
// applied to both designs, the broken file skipped with exit status 3.
TEST(CompareCli, TwoFoldersWriteTheComparison)
{
    const fs::path sorgente = datiCondivisi() / "replications" / "kestrel";
    LP_NEEDS_SHARED_DATA(sorgente);
    const CartelleDesign cartelle({"roundabout_seed41.txt", "roundabout_seed43.txt"},
                                  {"roundabout_seed42.txt", "roundabout_seed43.txt"});
    const CartellaTemporanea& lavoro = cartelle.lavoro;
    std::ofstream(lavoro / "B" / "rotto.txt") << "not a trajectory table\n";
    const fs::path uscita = lavoro / "uscita";
    const EsitoCli e = eseguiCli({"--time", "2", "compare", "--a", (lavoro / "A").string(), "--network-a",
                                  cartelle.rete.string(), "--b",
                                  (lavoro / "B").string(), "--kind", "kestrel", "--out", uscita.string()},
                                 lavoro.path());
    ASSERT_EQ(e.rc, 3) << e.err;
    EXPECT_NE(e.err.find("skipped (design B) " + (lavoro / "B" / "rotto.txt").string() + ": "), std::string::npos) << e.err;
    const std::vector<std::string> righe = leggiRighe(uscita / "Confronto.txt");
    ASSERT_EQ(righe.size(), 13u);
    std::string attese;
    for (const std::string& r : righe) attese += r + "\n";
    EXPECT_EQ(e.out, attese);
    EXPECT_EQ(righe[0], "Metrica\tnA\tMediaA\tDevStdA\tnB\tMediaB\tDevStdB\tDifferenza\tIC95Inf\tIC95Sup\tt\tgdl\tp\tg\tU\tpU");
    // Comma decimals after a KESTREL load; U of 2 against 2 is at most 4.
    EXPECT_NE(righe[1].find(','), std::string::npos) << righe[1];
    EXPECT_EQ(leggiRighe(uscita / "Confronto - dataset.txt").size(), 5u);
    EXPECT_TRUE(fs::exists(uscita / "Confronto - Feriti attesi.png"));
    EXPECT_EQ(leggiFile(uscita / "Confronto.pdf").rfind("%PDF", 0), 0u);
    // Each folder got the individual analysis' files, with the time typed.
    EXPECT_TRUE(fs::exists(lavoro / "A" / "Tabelle roundabout_seed41" / "Valori medi 2 L.0.txt"));
    EXPECT_TRUE(fs::exists(lavoro / "B" / "Tabelle roundabout_seed42" / "Valori medi 2 L.0.txt"));
    EXPECT_FALSE(fs::exists(lavoro / "Confronto"));
}
