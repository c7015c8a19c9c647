#pragma once

#include "base/Errors.h"

#include <cstddef>
#include <string>
#include <vector>

/// Design B against design A for one metric. A statistic that the data leave undefined
/// (both sides constant, a side too small) is NaN.
struct StatisticheConfronto {
    size_t nA = 0, nB = 0;
    double MediaA = 0, DevStdA = 0;  // standard deviation with n - 1
    double MediaB = 0, DevStdB = 0;
    double Differenza = 0;           // MediaB - MediaA
    double IC95Inf = 0, IC95Sup = 0; // 95 % interval of the difference (Welch)
    double t = 0, gdl = 0, p = 0;    // Welch's t, Welch-Satterthwaite df, two-sided p
    double g = 0;                    // Hedges' g
    double U = 0, pU = 0;            // Mann-Whitney U of design A, two-sided p
    /// True when pU comes from the exact distribution of U, false for the normal approximation.
    bool UEsatto = false;
};

/// Mann-Whitney U of `a` (pairs with a > b, ties counting one half) and its two-sided p: exact
/// when both sides have at most 20 values and no value repeats, otherwise the normal
/// approximation with the tie and continuity corrections. p is NaN when every value is equal.
struct MannWhitney {
    double U = 0, p = 0;
    bool Esatto = false;
};
MannWhitney mannWhitney(const std::vector<double>& a, const std::vector<double>& b);

/// The comparison of the values of design A and design B. NaN values (a dataset where the
/// metric is undefined) are left out. Throws CommandError naming the side (and `metrica`)
/// when a side has fewer than 2 values.
StatisticheConfronto confrontaCampioni(const std::vector<double>& a, const std::vector<double>& b,
                                       const std::string& metrica = "");

/// Only the counts and means of the values of design A and design B (NaN values left out, a
/// side without values has a NaN mean) and their difference; every other statistic is NaN.
/// For a metric that too few datasets define to be compared.
StatisticheConfronto soloMedie(const std::vector<double>& a, const std::vector<double>& b);
