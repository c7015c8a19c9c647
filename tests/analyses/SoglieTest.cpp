#include "OccorrenzeFixture.h"

#include "analyses/SoglieLegenda.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

TEST(SoglieLegenda, UniformThresholdsFromTheLargestEnergy)
{
    struct Case { double energiaMassima; int64_t step; };
    const Case cases[] = {
        {10000, 1055},  // (10000 - 500) / 9
        {300, 22},      // with 500 negative, then 100
        {60, 1},        // 500 and 100 negative, 50 gives 1
        {55, 0},        // 50 truncates to 0, which is not negative
        {0.5, -1},      // every offset negative: the last one is kept
        {8, 0},         // (8 - 10) / 9 truncates to a zero, not to a negative step
    };
    for (const Case& c : cases) {
        InterazioneRegistrata ui;
        const auto celle = soglieUniformiLegenda(c.energiaMassima, ui);
        ASSERT_TRUE(celle) << c.energiaMassima;
        for (int i = 0; i < 9; ++i) EXPECT_EQ((*celle)[size_t(i)], std::to_string((i + 1) * c.step)) << c.energiaMassima;
        EXPECT_TRUE(ui.messaggi.empty());
    }
}

TEST(SoglieLegenda, UniformThresholdsBeforeAnyAnalysisShowTheMessage)
{
    for (double e : {0.0, -5.0}) {
        InterazioneRegistrata ui;
        EXPECT_FALSE(soglieUniformiLegenda(e, ui));
        ASSERT_EQ(ui.messaggi.size(), 1u);
        EXPECT_EQ(ui.messaggi[0], "Devi completare almeno una analisi\r\nYou must complete at least one analysis");
    }
}

TEST(SoglieLegenda, SetThresholdsStopsAtTheFirstBadCell)
{
    ClassiEnergia classi;
    const auto vecchie = classi.SoglieEnergia;
    CelleSoglie celle = {"1", "2", "3", "", "5", "6", "7", "8", "9"};
    try {
        impostaSoglie(classi, celle, NumberFormat::Point);
        FAIL() << "an empty cell must not convert";
    } catch (const CommandError& e) {
        EXPECT_NE(std::string(e.what()).find("row 4"), std::string::npos) << e.what();
    }
    EXPECT_EQ(classi.SoglieEnergia[0], 1);
    EXPECT_EQ(classi.SoglieEnergia[2], 3);
    for (size_t i = 3; i < 9; ++i) EXPECT_EQ(classi.SoglieEnergia[i], vecchie[i]) << i;

    celle[3] = "4.5x";
    EXPECT_THROW(impostaSoglie(classi, celle, NumberFormat::Point), CommandError);
}

TEST(SoglieLegenda, StandardValuesRoundTripThroughTheCells)
{
    ClassiEnergia classi;
    classi.SoglieEnergia.fill(1);
    impostaSoglie(classi, soglieStandard(), NumberFormat::Point);
    EXPECT_EQ(classi.SoglieEnergia, ClassiEnergia().SoglieEnergia);
    EXPECT_EQ(celleDaSoglie(classi, NumberFormat::Point), soglieStandard());
}

TEST(SoglieLegenda, CellsFollowTheDecimalSeparator)
{
    ClassiEnergia classi;
    classi.SoglieEnergia[0] = 2100.5;
    const CelleSoglie celle = celleDaSoglie(classi, NumberFormat::Comma);
    EXPECT_EQ(celle[0], "2100,5");
    ClassiEnergia riletto;
    impostaSoglie(riletto, celle, NumberFormat::Comma);
    EXPECT_EQ(riletto.SoglieEnergia, classi.SoglieEnergia);
}

TEST(SoglieLegenda, CommandLineListSetsNineThresholds)
{
    Sessione s;
    s.Formato = NumberFormat::Comma;
    applicaSoglieDaTesto(s, "1;2;3;4;5;6;7;8;9,5");
    EXPECT_EQ(s.Classi.SoglieEnergia[8], 9.5);
    EXPECT_EQ(s.Classi.SoglieEnergia[0], 1);
    for (const char* bad : {"1;2;3;4;5;6;7;8", "1;2;3;4;5;6;7;8;9;10", "", "1,2,3,4,5,6,7,8,9"})
        EXPECT_THROW(applicaSoglieDaTesto(s, bad), CommandError) << bad;
    EXPECT_THROW(applicaSoglieDaTesto(s, "1;2;3;4;5;6;7;8;9.5"), CommandError) << "point with a comma separator";
}
