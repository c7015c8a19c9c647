#include "engine/Probabilita.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Probabilita, WorkedExamples)
{
    struct Case {
        double deltaV;
        float mortiSenza, mortiCon, feritiSenza, feritiCon;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {50, 0.0547f, 0.0258f, 0.1872f, 0.1313f},
        // The two death curves cross: with a seatbelt is higher here.
        {110, 0.8913f, 0.9464f, -1, -1},
        // Every base above 1 is clamped.
        {120, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        RisultatiAnalisi r;
        std::vector<std::string> console;
        ValutaProbabiliMorti(r, console, c.deltaV, NumberFormat::Point);
        ValutaProbabiliFeriti(r, console, c.deltaV, NumberFormat::Point);
        ASSERT_EQ(r.ProbMortiSenzaCinture.size(), 1u);
        ASSERT_EQ(r.ProbFeritiConCinture.size(), 1u);
        EXPECT_NEAR(r.ProbMortiSenzaCinture[0], c.mortiSenza, 1e-4) << c.deltaV;
        EXPECT_NEAR(r.ProbMortiConCinture[0], c.mortiCon, 1e-4) << c.deltaV;
        if (c.feritiSenza >= 0) {
            EXPECT_NEAR(r.ProbFeritiSenzaCinture[0], c.feritiSenza, 1e-4) << c.deltaV;
            EXPECT_NEAR(r.ProbFeritiConCinture[0], c.feritiCon, 1e-4) << c.deltaV;
        }
        EXPECT_TRUE(console.empty());
    }
}

TEST(Probabilita, ExtendedPowerRoundedOnceToSingle)
{
    RisultatiAnalisi r;
    std::vector<std::string> console;
    ValutaProbabiliMorti(r, console, 50, NumberFormat::Point);
    const long double base = 50.0L * 0.621371L / 70.61L;
    EXPECT_EQ(r.ProbMortiSenzaCinture[0], static_cast<float>(expl(3.54L * logl(base))));
}

TEST(Probabilita, ErrorIsLoggedAndTheEntriesStay)
{
    RisultatiAnalisi r;
    std::vector<std::string> console;
    ValutaProbabiliMorti(r, console, -1, NumberFormat::Point);
    ValutaProbabiliFeriti(r, console, -1, NumberFormat::Point);
    ASSERT_EQ(r.ProbMortiSenzaCinture.size(), 1u);
    ASSERT_EQ(r.ProbFeritiConCinture.size(), 1u);
    EXPECT_EQ(r.ProbMortiSenzaCinture[0], 0);
    EXPECT_EQ(r.ProbFeritiConCinture[0], 0);
    const std::vector<std::string> expected{"ERRORE: ValutaProbabiliMorti", "Invalid floating point operation",
                                            "VettoreVelocita: -1",          "ERRORE: ValutaProbabiliFeriti",
                                            "Invalid floating point operation", "VettoreVelocita: -1"};
    EXPECT_EQ(console, expected);
}
