#include "maps/MappeAree.h"

#include "maps/Pittura.h"
#include "base/NumberFormat.h"

#include <algorithm>

using NumberFormat::rnd;
using Pittura::Argento;
using Pittura::Grigio;

namespace {

constexpr uint32_t VerdeScuro = 0x005100;

template <typename Cella>
ValoriAree valoriDa(const Griglia& g, Cella cella)
{
    ValoriAree out;
    if (g.vuota()) return out;
    out.Righe = g.righe();
    out.Colonne = g.colonne();
    const size_t n = size_t(out.Righe) * size_t(out.Colonne);
    for (auto& v : out.Valori) v.resize(n);
    size_t i = 0;
    for (int r = 0; r < out.Righe; ++r)
        for (int c = 0; c < out.Colonne; ++c, ++i) {
            std::array<double, 3> v = cella(r, c);
            for (int t = 0; t < 3; ++t) out.Valori[size_t(t)][i] = v[size_t(t)];
        }
    return out;
}

// A grid index (or index + 1) as a pixel: multiplied in this order, then rounded.
int pixelGriglia(int indice, double scala, double lato) { return rnd(double(indice) * scala * lato); }

} // namespace

ValoriAree valoriCollisioni(const Griglia& g)
{
    return valoriDa(g, [&](int r, int c) {
        const int64_t vv = int64_t(g.numero(r, c, 0)) + int64_t(g.numero(r, c, 1)) + int64_t(g.numero(r, c, 2));
        const int64_t tot = vv + int64_t(g.numero(r, c, 3));
        return std::array<double, 3>{double(vv), double(g.numero(r, c, 3)), double(tot)};
    });
}

ValoriAree valoriEnergia(const Griglia& g)
{
    return valoriDa(g, [&](int r, int c) {
        const double vv = (g.energia(r, c, 0) + g.energia(r, c, 1)) + g.energia(r, c, 2);
        const double vo = g.energia(r, c, 3);
        return std::array<double, 3>{vv, vo, vv + vo};
    });
}

StatisticheMappa calcolaStatistiche(const std::vector<double>& valori)
{
    StatisticheMappa s;
    for (double v : valori) {
        if (v < s.Minimo) s.Minimo = v;
        if (v > s.Massimo) s.Massimo = v;
    }
    s.Passo = (s.Massimo - s.Minimo) / 10;
    return s;
}

int ClasseArea(double v, double m, double s)
{
    if (v < m + 1 * s) return 0;
    for (int k = 1; k <= 8; ++k)
        if (m + k * s <= v && v < m + (k + 1) * s) return k;
    // Tested, not assumed: a value that compares with nothing (NaN) stays unpainted.
    return v >= m + 9 * s ? 9 : 0;
}

TitoliAree titoliCollisioni()
{
    return {{"Collision numbers between vehicle and vehicle", "Collision numbers between vehicle and object",
             "Collision numbers (V/V and V/O)"},
            "Collision numbers"};
}

TitoliAree titoliEnergia()
{
    return {{"Sum collision energy between vehicle and vehicle", "Sum collision energy between vehicle and object",
             "Sum collision energy (V/V and V/O)"},
            "Energy color gradient"};
}

std::array<std::string, 10> righeLegendaAree(const StatisticheMappa& st, NumberFormat::Format formato)
{
    std::array<std::string, 10> righe;
    for (int k = 0; k < 10; ++k)
        righe[size_t(k)] = NumberFormat::formatFixed(st.Minimo + k * st.Passo, ",0.0", formato) + " <= E < "
                           + NumberFormat::formatFixed(st.Minimo + (k + 1) * st.Passo, ",0.0", formato);
    return righe;
}

void disegnaLegendaDieciClassi(QImage& legenda, double scala, const std::string& titolo,
                               const std::array<std::string, 10>& righe)
{
    const double L = 0.5 * scala;
    auto u = [L](double n) { return rnd(n * L); };
    // As wide as its longest line, and never narrower than it always was.
    const int punti = u(10);
    int larghezza = u(260);
    larghezza = std::max(larghezza, u(20) + Pittura::larghezzaTesto(titolo, punti) + u(5));
    for (const std::string& riga : righe) larghezza = std::max(larghezza, u(50) + Pittura::larghezzaTesto(riga, punti) + u(5));
    legenda = Pittura::immagineBianca(larghezza, u(230));
    QPainter p;
    if (!legenda.isNull()) p.begin(&legenda);
    Pittura::prepara(p);
    for (int k = 0; k < 10; ++k)
        Pittura::riquadro(p, u(20), u(20 + 20 * k), u(40), u(40 + 20 * k), Argento, ColoriAree[size_t(k)]);
    Pittura::testo(p, u(20), u(2), titolo, punti, Grigio);
    for (int k = 0; k < 10; ++k) Pittura::testo(p, u(50), u(20 + 20 * k), righe[size_t(k)], punti, Grigio);
}

void DisegnaLegendaAree(QImage& legenda, double scala, const StatisticheMappa& st, const std::string& titolo,
                        NumberFormat::Format formato)
{
    disegnaLegendaDieciClassi(legenda, scala, titolo, righeLegendaAree(st, formato));
}

void DisegnaMappeAree(ImmaginiAree& im, const ValoriAree& valori, const Rete& rete, const ParametriMappe& par,
                      const TitoliAree& titoli)
{
    const double S = par.Scala;
    const double lato = par.LatoArea;
    const int W = rnd(par.EstensioneX * S);
    const int H = rnd(par.EstensioneY * S);
    im.Disegnate = true;

    // Size and clear.
    for (QImage& m : im.Mappe) m = Pittura::immagineBianca(W, H);
    std::array<QPainter, 3> p;
    for (int t = 0; t < 3; ++t) {
        if (!im.Mappe[size_t(t)].isNull()) p[size_t(t)].begin(&im.Mappe[size_t(t)]);
        Pittura::prepara(p[size_t(t)]);
    }

    // Network: arcs silver, then obstacles grey (silver on the Totale map).
    if (!rete.Archi.empty() || !rete.Ostacoli.empty()) {
        const double sr = par.ScalaRete;
        auto spigoli = [sr](const std::array<PuntoF, 4>& s) {
            std::array<QPoint, 4> q;
            for (size_t i = 0; i < 4; ++i)
                q[i] = QPoint(rnd(sr * double(s[i].X)), rnd(sr * double(s[i].Y)));
            return q;
        };
        for (const Arco& a : rete.Archi) {
            const auto q = spigoli(a.Spigoli);
            for (auto& painter : p) Pittura::poligono(painter, q, Argento);
        }
        for (const Ostacolo& o : rete.Ostacoli) {
            const auto q = spigoli(o.Spigoli);
            Pittura::poligono(p[VeicoloVeicolo], q, Grigio);
            Pittura::poligono(p[VeicoloOstacolo], q, Grigio);
            Pittura::poligono(p[Totale], q, Argento);
        }
    }

    // Grid lines, one past the last cell on each axis.
    const int colonne = valori.Colonne;
    const int righe = valori.Righe;
    for (auto& painter : p) {
        for (int i = 0; i <= colonne; ++i) {
            const int x = pixelGriglia(i, S, lato);
            Pittura::linea(painter, x, 0, x, H, Argento);
        }
        for (int j = 0; j <= righe; ++j) {
            const int y = pixelGriglia(j, S, lato);
            Pittura::linea(painter, 0, y, W, y, Argento);
        }
    }

    // Statistics, afresh at every drawing.
    std::array<StatisticheMappa, 3> st;
    for (int t = 0; t < 3; ++t) st[size_t(t)] = calcolaStatistiche(valori.Valori[size_t(t)]);

    // Cells, row by row.
    for (int r = 0; r < righe; ++r) {
        const int y1 = pixelGriglia(r, S, lato);
        const int y2 = pixelGriglia(r + 1, S, lato);
        for (int c = 0; c < colonne; ++c) {
            const int x1 = pixelGriglia(c, S, lato);
            const int x2 = pixelGriglia(c + 1, S, lato);
            for (int t = 0; t < 3; ++t) {
                const StatisticheMappa& s = st[size_t(t)];
                const int k = ClasseArea(valori.valore(TipoMappa(t), r, c), s.Minimo, s.Passo);
                if (k > 0) Pittura::riquadro(p[size_t(t)], x1, y1, x2, y2, Argento, ColoriAree[size_t(k)]);
            }
        }
    }

    // Titles.
    for (int t = 0; t < 3; ++t)
        Pittura::testo(p[size_t(t)], rnd(5 * S), rnd(5 * S), titoli.Mappe[size_t(t)], rnd(10 * S), VerdeScuro);
    for (auto& painter : p)
        if (painter.isActive()) painter.end();

    // Legends, each with its own map's statistics.
    for (int t = 0; t < 3; ++t) DisegnaLegendaAree(im.Legende[size_t(t)], S, st[size_t(t)], titoli.Legenda, par.Formato);
}
