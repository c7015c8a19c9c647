#include "maps/Legende.h"

#include "maps/MappeAree.h"
#include "maps/Pittura.h"
#include "base/NumberFormat.h"

#include <algorithm>

using NumberFormat::rnd;

using Pittura::Argento;
using Pittura::Grigio;

std::array<std::string, 10> righeLegendaEnergia(const std::array<double, 9>& soglie)
{
    // Whole numbers, grouped with a comma: no decimal separator to choose.
    auto n = [](double v) { return NumberFormat::formatFixed(v, ",0", NumberFormat::Point); };
    std::array<std::string, 10> righe;
    righe[0] = n(0) + " <= E < " + n(soglie[0]);
    for (size_t k = 1; k < 9; ++k) righe[k] = n(soglie[k - 1]) + " <= E < " + n(soglie[k]);
    righe[9] = "E >= " + n(soglie[8]);
    return righe;
}

std::array<std::string, 4> testiLegendaTipi(const std::string& angoloTesto)
{
    return {"Distraction types", "Collision at   0\u00B0 (Front)", "Collision at -" + angoloTesto + "\u00B0 (Left)",
            "Collision at +" + angoloTesto + "\u00B0 (Right)"};
}

void DisegnaLegendaEnergia(QImage& legenda, double scala, const std::array<double, 9>& soglie)
{
    disegnaLegendaDieciClassi(legenda, scala, "Energy color gradient", righeLegendaEnergia(soglie));
}

void DisegnaLegendaTipi(QImage& legenda, double scala, const std::string& angoloTesto)
{
    const double L = 0.5 * scala;
    auto u = [L](double n) { return rnd(n * L); };
    const int punti = u(10);
    const auto testi = testiLegendaTipi(angoloTesto);
    // As wide as its longest line, and never narrower than it always was.
    int larghezza = std::max(u(200), u(20) + Pittura::larghezzaTesto(testi[0], punti) + u(5));
    for (int k = 1; k < 4; ++k)
        larghezza = std::max(larghezza, u(50) + Pittura::larghezzaTesto(testi[size_t(k)], punti) + u(5));
    legenda = Pittura::immagineBianca(larghezza, u(85));
    QPainter p;
    if (!legenda.isNull()) p.begin(&legenda);
    Pittura::prepara(p);
    // The right-drift box is green, not the dark green of the right-drift dots.
    Pittura::riquadro(p, u(20), u(20), u(40), u(40), Argento, 0x0080FF);
    Pittura::riquadro(p, u(20), u(40), u(40), u(60), Argento, 0xFF0000);
    Pittura::riquadro(p, u(20), u(60), u(40), u(80), Argento, 0x008000);
    Pittura::testo(p, u(20), u(2), testi[0], punti, Grigio);
    for (int k = 1; k < 4; ++k) Pittura::testo(p, u(50), u(20 * k), testi[size_t(k)], punti, Grigio);
}
