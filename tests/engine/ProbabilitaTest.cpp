#include "engine/Probabilita.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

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

// The values are computed in double precision when that settles the single-precision result:
// every value must still be the extended power rounded once to single precision.
TEST(Probabilita, SameAsTheExtendedPowerOnManySpeedChanges)
{
    struct Curva {
        long double limite, esponente;
    };
    auto estesa = [](double dv, Curva c) {
        const long double base = static_cast<long double>(dv) * 0.621371L / c.limite;
        if (base == 0) return 0.0f;
        const float p = static_cast<float>(expl(c.esponente * logl(base)));
        return p > 1 ? 1.0f : p;
    };
    std::mt19937_64 caso(20261218);
    std::uniform_real_distribution<double> uniforme(0, 250);
    std::uniform_real_distribution<double> esponente(-30, 12);
    std::uniform_int_distribution<uint64_t> bit;
    std::vector<double> valori{0, 1e-300, 4.9e-324, 1e-30, 113.6, 110, 1e6, 1e300};
    for (int n = 0; n < 1000000; ++n) valori.push_back(uniforme(caso));
    for (int n = 0; n < 200000; ++n) valori.push_back(std::pow(10.0, esponente(caso)));
    for (int n = 0; n < 100000; ++n) {
        // Any finite positive bit pattern.
        double v;
        const uint64_t b = bit(caso) & 0x7fffffffffffffffull;
        std::memcpy(&v, &b, sizeof v);
        if (std::isfinite(v)) valori.push_back(v);
    }
    // Speed changes whose value lies within a few double steps of the midpoint between two
    // floats, where the two precisions round apart: the inverse of random midpoints and the
    // doubles around it.
    std::uniform_real_distribution<float> probabilita(1e-6f, 1.0f);
    for (const Curva c : {Curva{70.61L, 3.54L}, Curva{69.18L, 4.57L}, Curva{66.09L, 2.22L}, Curva{67.43L, 2.62L}})
        for (int n = 0; n < 2000; ++n) {
            const float f = probabilita(caso);
            const long double medio = (static_cast<long double>(f) + std::nextafter(f, 2.0f)) / 2;
            double dv = static_cast<double>(c.limite / 0.621371L * powl(medio, 1 / c.esponente));
            for (int passo = 0; passo < 8; ++passo) dv = std::nextafter(dv, 0.0);
            for (int passo = 0; passo < 16; ++passo, dv = std::nextafter(dv, 1e300)) valori.push_back(dv);
        }
    long long diversi = 0;
    for (double dv : valori) {
        const Probabilita m = calcolaProbabiliMorti(dv), f = calcolaProbabiliFeriti(dv);
        ASSERT_FALSE(m.Errore) << dv;
        const std::array<std::pair<float, float>, 4> coppie{
            std::pair{m.SenzaCinture, estesa(dv, {70.61L, 3.54L})}, std::pair{m.ConCinture, estesa(dv, {69.18L, 4.57L})},
            std::pair{f.SenzaCinture, estesa(dv, {66.09L, 2.22L})}, std::pair{f.ConCinture, estesa(dv, {67.43L, 2.62L})}};
        for (const auto& [calcolato, atteso] : coppie)
            if (std::memcmp(&calcolato, &atteso, sizeof(float)) != 0 && ++diversi < 10)
                ADD_FAILURE() << std::hexfloat << dv << ": " << calcolato << " != " << atteso;
    }
    EXPECT_EQ(diversi, 0);
}
