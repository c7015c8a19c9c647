#include "analyses/StatisticheConfronto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// Relative agreement to 6 significant digits.
void attesoA6Cifre(double atteso, double valore, const char* nome)
{
    EXPECT_NEAR(valore, atteso, std::abs(atteso) * 5e-7) << nome;
}

// Student's sleep data (Cushny and Peebles, as analysed in Student's 1908 paper; R's `sleep`):
// extra hours of sleep under two drugs, ten patients each. R's t.test(extra ~ group, sleep)
// prints t = -1.8608, df = 17.776, p = 0.07939, interval -3.3654832 0.2054832 (group 1 minus
// group 2), and wilcox.test W = 25.5, p = 0.06933. The 10-digit figures below come from the
// formulas evaluated separately with Python's standard library (t density integrated by
// Simpson's rule, quantile by bisection, NormalDist for z) and agree with R's to its digits.
const std::vector<double> SonnoA{0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0.0, 2.0};
const std::vector<double> SonnoB{1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4};

} // namespace

TEST(StatisticheConfronto, WelchAndHedgesMatchTheSleepDataReference)
{
    const StatisticheConfronto s = confrontaCampioni(SonnoA, SonnoB);
    EXPECT_EQ(s.nA, 10u);
    EXPECT_EQ(s.nB, 10u);
    attesoA6Cifre(0.75, s.MediaA, "MediaA");
    attesoA6Cifre(2.33, s.MediaB, "MediaB");
    // Hand-checked: sum of squares of A about 0.75 is 28.805, of B about 2.33 is 36.081.
    attesoA6Cifre(std::sqrt(28.805 / 9), s.DevStdA, "DevStdA");
    attesoA6Cifre(std::sqrt(36.081 / 9), s.DevStdB, "DevStdB");
    attesoA6Cifre(1.58, s.Differenza, "Differenza");
    attesoA6Cifre(1.860813467, s.t, "t");
    attesoA6Cifre(17.77647352, s.gdl, "gdl");
    attesoA6Cifre(0.07939414019, s.p, "p");
    attesoA6Cifre(-0.2054832307, s.IC95Inf, "IC95Inf");
    attesoA6Cifre(3.365483231, s.IC95Sup, "IC95Sup");
    attesoA6Cifre(0.7970185004, s.g, "g");
    // Ties (0.8, -0.1 and 3.4 appear on both sides): the normal approximation.
    EXPECT_FALSE(s.UEsatto);
    EXPECT_DOUBLE_EQ(s.U, 25.5);
    attesoA6Cifre(0.06932757543, s.pU, "pU");
}

TEST(StatisticheConfronto, SwappingTheDesignsMirrorsTheStatistics)
{
    const StatisticheConfronto ab = confrontaCampioni(SonnoA, SonnoB);
    const StatisticheConfronto ba = confrontaCampioni(SonnoB, SonnoA);
    EXPECT_DOUBLE_EQ(ba.t, -ab.t);
    EXPECT_DOUBLE_EQ(ba.gdl, ab.gdl);
    EXPECT_DOUBLE_EQ(ba.p, ab.p);
    EXPECT_NEAR(ba.IC95Inf, -ab.IC95Sup, 1e-12);
    EXPECT_NEAR(ba.g, -ab.g, 1e-12);
    EXPECT_DOUBLE_EQ(ba.U, 10.0 * 10.0 - ab.U);
    EXPECT_DOUBLE_EQ(ba.pU, ab.pU);
}

TEST(MannWhitney, ExactOrApproximateByTiesAndSize)
{
    auto serie = [](int da, int n) {
        std::vector<double> v(static_cast<size_t>(n));
        std::iota(v.begin(), v.end(), double(da));
        return v;
    };
    struct Caso {
        const char* nome;
        std::vector<double> a, b;
        bool esatto;
        double U, p;
    };
    // The exact p-values by counting arrangements: {1,2,3} below all of {4..7} is 1 of C(7,3)
    // = 35 arrangements, two-sided 2/35; U = 3 for {1,3,5} against {2,4,6,7} has 14 of 35
    // arrangements at or below it, two-sided 0.4 (enumerated separately); 20 against 20
    // separated is 2/C(40,20). 21 against 20 switches to the normal approximation: z =
    // (210 - 0.5) / sqrt(21*20*42/12), p = 4.650395091e-08.
    const Caso casi[] = {
        {"separated 3 vs 4", {1, 2, 3}, {4, 5, 6, 7}, true, 0, 2.0 / 35},
        {"interleaved 3 vs 4", {1, 3, 5}, {2, 4, 6, 7}, true, 3, 0.4},
        {"20 vs 20 separated", serie(1, 20), serie(100, 20), true, 0, 2.0 / 137846528820.0},
        {"21 vs 20 separated", serie(1, 21), serie(100, 20), false, 0, 4.650395091e-08},
        {"one tie, small", {1, 2, 3}, {3, 5, 6, 7}, false, 0.5, std::nan("")},
    };
    for (const Caso& c : casi) {
        const MannWhitney u = mannWhitney(c.a, c.b);
        EXPECT_EQ(u.Esatto, c.esatto) << c.nome;
        EXPECT_DOUBLE_EQ(u.U, c.U) << c.nome;
        if (!std::isnan(c.p)) attesoA6Cifre(c.p, u.p, c.nome);
    }
    // With a tie the variance shrinks: (n+1) - sum(t^3 - t) / (n (n - 1)) = 8 - 6/42 for the
    // tie above; z = (|0.5 - 6| - 0.5) / sqrt(12/12 * (8 - 6/42)).
    const MannWhitney conParita = mannWhitney({1, 2, 3}, {3, 5, 6, 7});
    const double z = 5.0 / std::sqrt(8.0 - 6.0 / 42.0);
    attesoA6Cifre(std::erfc(z / std::sqrt(2.0)), conParita.p, "tie-corrected p");
}

TEST(MannWhitney, AllValuesEqualHaveNoPValue)
{
    const MannWhitney u = mannWhitney({2, 2, 2}, {2, 2});
    EXPECT_DOUBLE_EQ(u.U, 3.0);
    EXPECT_TRUE(std::isnan(u.p));
}

TEST(StatisticheConfronto, ConstantSidesLeaveTheTestsUndefined)
{
    const StatisticheConfronto s = confrontaCampioni({4, 4, 4}, {6, 6});
    EXPECT_DOUBLE_EQ(s.Differenza, 2.0);
    for (double v : {s.t, s.gdl, s.p, s.IC95Inf, s.IC95Sup, s.g}) EXPECT_TRUE(std::isnan(v));
    // U is still defined: every A value is below every B value (two tie groups).
    EXPECT_DOUBLE_EQ(s.U, 0.0);
    EXPECT_FALSE(std::isnan(s.pU));
}

TEST(StatisticheConfronto, OneConstantSideTakesTheOtherSidesDegreesOfFreedom)
{
    const StatisticheConfronto s = confrontaCampioni({5, 5, 5, 5}, {1, 2, 3});
    EXPECT_DOUBLE_EQ(s.gdl, 2.0);
    // t = (2 - 5) / sqrt(1/3); with 2 df the t quantile has a closed form (4.302652730).
    EXPECT_NEAR(s.t, -3.0 / std::sqrt(1.0 / 3.0), 1e-12);
    const double q = std::sqrt(2.0 / (0.05 * (2 - 0.05)) - 2.0);  // closed form for 2 df
    EXPECT_NEAR(s.IC95Sup, -3.0 + q * std::sqrt(1.0 / 3.0), 1e-9);
    // Two-sided p for 2 df in closed form: 1 - |t| / sqrt(2 + t^2).
    EXPECT_NEAR(s.p, 1.0 - std::abs(s.t) / std::sqrt(2.0 + s.t * s.t), 1e-12);
}

TEST(StatisticheConfronto, RefusesASideWithFewerThanTwoValuesAndNamesIt)
{
    struct Caso {
        std::vector<double> a, b;
        const char* lato;
    };
    const double nan = std::nan("");
    const Caso casi[] = {
        {{1}, {1, 2, 3}, "design A"},
        {{1, 2}, {3}, "design B"},
        {{1, 2}, {}, "design B"},
        // An undefined value does not count as a dataset.
        {{1, nan, 3}, {nan, 4}, "design B"},
    };
    for (const Caso& c : casi) {
        try {
            confrontaCampioni(c.a, c.b, "Energia media");
            ADD_FAILURE() << "no error for " << c.lato;
        } catch (const CommandError& e) {
            EXPECT_NE(std::string(e.what()).find(c.lato), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Energia media"), std::string::npos) << e.what();
        }
    }
}

TEST(StatisticheConfronto, UndefinedValuesAreLeftOut)
{
    const double nan = std::nan("");
    const StatisticheConfronto s = confrontaCampioni({1, nan, 3}, {2, 4, nan, 6});
    EXPECT_EQ(s.nA, 2u);
    EXPECT_EQ(s.nB, 3u);
    EXPECT_DOUBLE_EQ(s.MediaA, 2.0);
    EXPECT_DOUBLE_EQ(s.MediaB, 4.0);
}

TEST(StatisticheConfronto, TooFewValuesKeepOnlyCountsAndMeans)
{
    const double nan = std::nan("");
    const StatisticheConfronto s = soloMedie({1, nan}, {2, nan, 4});
    EXPECT_EQ(s.nA, 1u);
    EXPECT_EQ(s.nB, 2u);
    EXPECT_DOUBLE_EQ(s.MediaA, 1.0);
    EXPECT_DOUBLE_EQ(s.MediaB, 3.0);
    EXPECT_DOUBLE_EQ(s.Differenza, 2.0);
    for (double v : {s.DevStdA, s.DevStdB, s.IC95Inf, s.IC95Sup, s.t, s.gdl, s.p, s.g, s.U, s.pU})
        EXPECT_TRUE(std::isnan(v));
    // A side without any value has no mean, and so no difference.
    const StatisticheConfronto vuoto = soloMedie({nan}, {5});
    EXPECT_EQ(vuoto.nA, 0u);
    EXPECT_TRUE(std::isnan(vuoto.MediaA));
    EXPECT_TRUE(std::isnan(vuoto.Differenza));
}
