#include "analyses/Riepilogo.h"
#include "base/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The summary is written with the separator that a trajectory load leaves: a comma.
class RiepilogoTest : public ::testing::Test {
protected:
    RisultatiAnalisi r;
    std::vector<std::string> console;

    std::vector<std::string> scrivi(int F = 1)
    {
        console.clear();
        scriviRiepilogo(r, 15, F, NumberFormat::Comma, console);
        return console;
    }
    bool contiene(const std::string& line) const
    {
        return std::find(console.begin(), console.end(), line) != console.end();
    }
};

} // namespace

TEST_F(RiepilogoTest, WithoutCollisionsOnlyTitlesAndCounts)
{
    r.CoppieAnalizzate = 1234;
    r.EnergiaMassima = 777;
    const std::vector<std::string> expected{
        "Energia impatto\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[J=kg*m^2/s^2]",
        "",
        "durata distrazion.\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[s]",
        "",
        "Gravita' impatto\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[J/s]",
        "",
        "Energia impatto\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[J]",
        "",
        "Probabilita' [0.0-1.0]\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[incidenti]",
        "",
        "Coppie analizzate: \t\t1234",
        "Collisioni:\t0",
        "",
        "Energia impatto\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[J=kg*m^2/s^2]",
        "",
        "durata distrazion.\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[s]",
        "",
        "Collisioni con ostacoli",
        "Elastici :\t0",
        "Rigidi :\t0",
    };
    EXPECT_EQ(scrivi(), expected);
    EXPECT_EQ(r.EnergiaMassima, 777);
    EXPECT_TRUE(r.EnergieTotali.empty());
}

TEST_F(RiepilogoTest, OneCollisionHeldInSinglePrecision)
{
    r.NumCollisioniFR = 1;
    r.CoppieAnalizzate = 10;
    r.EnergieFR.push_back(static_cast<float>(123.4567));
    const std::vector<std::string> lines = scrivi();
    EXPECT_EQ(lines[1], "Angolo   0°:\t123,4567\t123,46\t123,46\t0,000\t0,000\t123,457");
    EXPECT_EQ(lines[2], "Totale     :\t123,4567\t123,457\t123,457\t0,000\t0,000\t123,457");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(r.EnergieTotali.size(), 1u);
    EXPECT_EQ(r.EnergiaMassima, double(static_cast<float>(123.4567)));
}

TEST_F(RiepilogoTest, CollisionCountsAndShares)
{
    r.NumCollisioniFR = 3;
    r.NumCollisioniSX = 1;
    r.CoppieAnalizzate = 400;
    scrivi();
    EXPECT_TRUE(contiene("Collisioni:\t4\t:\t\t%\t1,00"));
    EXPECT_TRUE(contiene("Angolo   0°:\t3\t:\t75,00\t%\t0,75"));
    EXPECT_TRUE(contiene("Angolo -15°:\t1\t:\t25,00\t%\t0,25"));
    EXPECT_TRUE(contiene("Angolo +15°:\t0\t:\t0,00\t%\t0,00"));
    EXPECT_TRUE(contiene("Coppie analizzate: \t\t400"));
}

TEST_F(RiepilogoTest, ZeroPairsGiveZeroShares)
{
    r.NumCollisioniDX = 2;
    scrivi();
    EXPECT_TRUE(contiene("Collisioni:\t2\t:\t\t%\t0,00"));
    EXPECT_TRUE(contiene("Angolo +15°:\t2\t:\t100,00\t%\t0,00"));
}

TEST_F(RiepilogoTest, PoolingDividesCountsAndTotalsNotMeans)
{
    // Three datasets with 10, 20 and 30 FR collisions of 1 to 60 J.
    r.NumCollisioniFR = 60;
    r.CoppieAnalizzate = 6001;
    for (int k = 1; k <= 60; ++k) r.EnergieFR.push_back(float(k));
    scrivi(3);
    // Media 30.5 over all 60 values; Totale 1830 / 3.
    EXPECT_EQ(console[1], "Angolo   0°:\t1,0000\t30,50\t60,00\t305,000\t17,464\t610,000");
    EXPECT_TRUE(contiene("Angolo   0°:\t20\t:\t100,00\t%\t1,00"));
    EXPECT_TRUE(contiene("Collisioni:\t20\t:\t\t%\t1,00"));
    EXPECT_TRUE(contiene("Coppie analizzate: \t\t2000"));
}

TEST_F(RiepilogoTest, EveryListHasItsLineAndFormat)
{
    r.NumCollisioniSX = 2;
    r.CoppieAnalizzate = 100;
    r.EnergieSX = {1000.5f, 2000.25f};
    r.DurateSX = {0.5f, 1.5f};
    r.GravitaSX = {2001, 1333.5f};
    r.EnergieVeicoloEsame = {500, 1000};
    r.EnergieVeicoloColliso = {500.25f, 1000.25f};
    r.ProbMortiSenzaCinture = {0.5f, 0.25f};
    r.ProbMortiConCinture = {0.5f, 0.25f};
    r.ProbFeritiSenzaCinture = {0.5f, 0.25f};
    r.ProbFeritiConCinture = {0.5f, 0.25f};
    r.NumUrtiElastici = 1;
    r.EnergieElastici = {10};
    r.DurateElastici = {0.25f};
    r.NumUrtiRigidi = 1;
    r.EnergieRigidi = {20};
    r.DurateRigidi = {0.75f};
    scrivi();
    const std::vector<std::string> expected{
        "Energia impatto\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[J=kg*m^2/s^2]",
        "Angolo -15°:\t1000,5000\t1500,38\t2000,25\t499750,031\t706,930\t3000,750",
        "Totale     :\t1000,5000\t1500,375\t2000,250\t499750,031\t706,930\t3000,750",
        "",
        "durata distrazion.\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[s]",
        "Angolo -15°:\t0,5000\t1,000\t1,500\t0,500\t0,707\t2,000",
        "Totale     :\t0,5000\t1,000\t1,500\t0,500\t0,707\t2,000",
        "",
        "Gravita' impatto\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[J/s]",
        "Angolo -15°:\t1333,5000\t1667,250\t2001,000\t222778,125\t471,994\t3334,500",
        "Totale     :\t1333,5000\t1667,250\t2001,000\t222778,125\t471,994\t3334,500",
        "",
        "Energia impatto\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[J]",
        "Veicolo.Esame :  \t500,0000\t750,000\t1000,000\t125000,000\t353,553\t1500,000",
        "Veicolo.Colliso:\t500,2500\t750,250\t1000,250\t125000,000\t353,553\t1500,500",
        "",
        "Probabilita' [0.0-1.0]\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[incidenti]",
        "Morti.SenzaCinture\t0,2500\t0,3750\t0,500\t0,031\t0,177\t0,8",
        "Morti.ConCinture  \t0,2500\t0,3750\t0,500\t0,031\t0,177\t0,8",
        "Feriti.SenzaCinture\t0,2500\t0,3750\t0,500\t0,031\t0,177\t0,8",
        "Feriti.ConCinture   \t0,2500\t0,3750\t0,500\t0,031\t0,177\t0,8",
        "",
        "Coppie analizzate: \t\t100",
        "Collisioni:\t2\t:\t\t%\t2,00",
        "Angolo   0°:\t0\t:\t0,00\t%\t0,00",
        "Angolo -15°:\t2\t:\t100,00\t%\t2,00",
        "Angolo +15°:\t0\t:\t0,00\t%\t0,00",
        "",
        "Energia impatto\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[J=kg*m^2/s^2]",
        "Elastici :\t10,0000\t10,000\t10,000\t0,000\t0,000\t10,000",
        "Rigidi :\t20,0000\t20,000\t20,000\t0,000\t0,000\t20,000",
        "",
        "durata distrazion.\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[s]",
        "Elastici :\t0,2500\t0,250\t0,250\t0,000\t0,000\t0,250",
        "Rigidi :\t0,7500\t0,750\t0,750\t0,000\t0,000\t0,750",
        "",
        "Collisioni con ostacoli",
        "Elastici :\t1",
        "Rigidi :\t1",
    };
    EXPECT_EQ(console, expected);
    EXPECT_EQ(r.EnergiaMassima, 2000.25);
}

TEST(Statistiche, VarianceNeverNegative)
{
    // Many hits of one wall: the same value over and over.
    ListaF same(100000, 115740.74f);
    const Statistiche s = calcolaStatistiche(same, 1);
    EXPECT_GE(s.Var, 0);
    EXPECT_FALSE(std::isnan(static_cast<double>(s.StDv)));
    const Statistiche one = calcolaStatistiche(ListaF{3.5f}, 2);
    EXPECT_EQ(one.Var, 0);
    EXPECT_EQ(one.Totale, 1.75L);
}
