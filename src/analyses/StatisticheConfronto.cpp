#include "analyses/StatisticheConfronto.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Up to this many values a side gets the exact distribution of U (C(40, 20) arrangements still
// count exactly in a double).
constexpr size_t MassimoEsatto = 20;

std::vector<double> definiti(const std::vector<double>& v)
{
    std::vector<double> out;
    out.reserve(v.size());
    for (double x : v)
        if (!std::isnan(x)) out.push_back(x);
    return out;
}

// NaN for no values.
double media(const std::vector<double>& v)
{
    return v.empty() ? NaN : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// Sample variance (n - 1), two-pass for accuracy.
double varianza(const std::vector<double>& v, double m)
{
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    return s / double(v.size() - 1);
}

// Number of arrangements of n A-values and m B-values for each U = 0..n*m (U counts the
// pairs where the A-value is larger).
std::vector<double> distribuzioneU(size_t n, size_t m)
{
    // f[i][j][u]: arrangements of i A and j B values with statistic u; the largest value is
    // either an A (adding j to u) or a B.
    std::vector<std::vector<std::vector<double>>> f(n + 1, std::vector<std::vector<double>>(m + 1));
    for (size_t i = 0; i <= n; ++i)
        for (size_t j = 0; j <= m; ++j) {
            std::vector<double>& c = f[i][j];
            c.assign(i * j + 1, 0.0);
            if (i == 0 || j == 0) {
                c[0] = 1;
                continue;
            }
            const std::vector<double>& conA = f[i - 1][j];
            const std::vector<double>& conB = f[i][j - 1];
            for (size_t u = 0; u < conA.size(); ++u) c[u + j] += conA[u];
            for (size_t u = 0; u < conB.size(); ++u) c[u] += conB[u];
        }
    return f[n][m];
}

void rifiutaSeScarso(size_t n, const char* lato, const std::string& metrica)
{
    if (n >= 2) return;
    std::string msg = "Compare designs: design " + std::string(lato) + " has " + std::to_string(n) +
                      (n == 1 ? " dataset" : " datasets");
    if (!metrica.empty()) msg += " with a value of '" + metrica + "'";
    msg += "; at least 2 per design are needed";
    throw CommandError(msg);
}

} // namespace

MannWhitney mannWhitney(const std::vector<double>& a, const std::vector<double>& b)
{
    const size_t na = a.size(), nb = b.size(), n = na + nb;
    MannWhitney r;
    if (na == 0 || nb == 0) {
        r.U = r.p = NaN;
        return r;
    }
    // Mid-ranks of the pooled values.
    std::vector<std::pair<double, bool>> tutti;  // value, from A
    tutti.reserve(n);
    for (double x : a) tutti.emplace_back(x, true);
    for (double x : b) tutti.emplace_back(x, false);
    std::sort(tutti.begin(), tutti.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    double sommaRanghiA = 0, correzioneParita = 0;
    for (size_t i = 0; i < n;) {
        size_t j = i;
        while (j < n && tutti[j].first == tutti[i].first) ++j;
        const double rango = (double(i + 1) + double(j)) / 2;
        for (size_t k = i; k < j; ++k)
            if (tutti[k].second) sommaRanghiA += rango;
        const double t = double(j - i);
        correzioneParita += t * t * t - t;
        i = j;
    }
    r.U = sommaRanghiA - double(na) * double(na + 1) / 2;
    const double nanb = double(na) * double(nb);

    if (na <= MassimoEsatto && nb <= MassimoEsatto && correzioneParita == 0) {
        const std::vector<double> conteggi = distribuzioneU(na, nb);
        const double totale = std::accumulate(conteggi.begin(), conteggi.end(), 0.0);
        const size_t u = size_t(std::llround(r.U));
        const double finoA = std::accumulate(conteggi.begin(), conteggi.begin() + std::ptrdiff_t(u) + 1, 0.0);
        const double daIn = std::accumulate(conteggi.begin() + std::ptrdiff_t(u), conteggi.end(), 0.0);
        r.p = std::min(1.0, 2 * std::min(finoA, daIn) / totale);
        r.Esatto = true;
        return r;
    }
    const double nn = double(n);
    const double varianzaU = nanb / 12 * ((nn + 1) - correzioneParita / (nn * (nn - 1)));
    if (!(varianzaU > 0)) {
        r.p = NaN;
        return r;
    }
    const double z = (std::abs(r.U - nanb / 2) - 0.5) / std::sqrt(varianzaU);
    if (z <= 0) {
        r.p = 1;
        return r;
    }
    const boost::math::normal_distribution<double> normale;
    r.p = std::min(1.0, 2 * boost::math::cdf(boost::math::complement(normale, z)));
    return r;
}

StatisticheConfronto confrontaCampioni(const std::vector<double>& valoriA, const std::vector<double>& valoriB,
                                       const std::string& metrica)
{
    const std::vector<double> a = definiti(valoriA), b = definiti(valoriB);
    rifiutaSeScarso(a.size(), "A", metrica);
    rifiutaSeScarso(b.size(), "B", metrica);

    StatisticheConfronto s;
    s.nA = a.size();
    s.nB = b.size();
    const double nA = double(s.nA), nB = double(s.nB);
    s.MediaA = media(a);
    s.MediaB = media(b);
    const double vA = varianza(a, s.MediaA), vB = varianza(b, s.MediaB);
    s.DevStdA = std::sqrt(vA);
    s.DevStdB = std::sqrt(vB);
    s.Differenza = s.MediaB - s.MediaA;

    const double qA = vA / nA, qB = vB / nB;
    const double errore2 = qA + qB;
    if (errore2 > 0) {
        const double errore = std::sqrt(errore2);
        s.t = s.Differenza / errore;
        s.gdl = errore2 * errore2 / (qA * qA / (nA - 1) + qB * qB / (nB - 1));
        const boost::math::students_t_distribution<double> student(s.gdl);
        s.p = std::min(1.0, 2 * boost::math::cdf(boost::math::complement(student, std::abs(s.t))));
        const double q = boost::math::quantile(student, 0.975);
        s.IC95Inf = s.Differenza - q * errore;
        s.IC95Sup = s.Differenza + q * errore;
        const double devStdComune = std::sqrt(((nA - 1) * vA + (nB - 1) * vB) / (nA + nB - 2));
        s.g = s.Differenza / devStdComune * (1 - 3 / (4 * (nA + nB) - 9));
    } else {
        // Both sides constant: no spread to test the difference against.
        s.t = s.gdl = s.p = s.IC95Inf = s.IC95Sup = s.g = NaN;
    }

    const MannWhitney u = mannWhitney(a, b);
    s.U = u.U;
    s.pU = u.p;
    s.UEsatto = u.Esatto;
    return s;
}

StatisticheConfronto soloMedie(const std::vector<double>& valoriA, const std::vector<double>& valoriB)
{
    const std::vector<double> a = definiti(valoriA), b = definiti(valoriB);
    StatisticheConfronto s;
    s.nA = a.size();
    s.nB = b.size();
    s.MediaA = media(a);
    s.MediaB = media(b);
    s.Differenza = s.MediaB - s.MediaA;
    s.DevStdA = s.DevStdB = s.IC95Inf = s.IC95Sup = s.t = s.gdl = s.p = s.g = s.U = s.pU = NaN;
    return s;
}
