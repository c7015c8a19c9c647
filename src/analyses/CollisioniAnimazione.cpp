#include "analyses/CollisioniAnimazione.h"

#include "engine/Proiezione.h"
#include "base/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// The table is written with the separator in force at the time: a comma after a trajectory
// load, a point before; a number never holds both.
std::optional<double> numeroCella(const std::string& testo)
{
    if (testo.empty()) return std::nullopt;
    double v = 0;
    if (NumberFormat::tryParseDouble(testo, v, ',') || NumberFormat::tryParseDouble(testo, v, '.')) return v;
    return std::nullopt;
}

double tempoIstante(const ListaIstante& lista) { return lista.Voci.empty() ? 0.0 : lista.veicolo(0).Istante; }

// Columns of a row: the time, the examined vehicle, and each direction's energy.
constexpr size_t ColonnaIstante = 0;
constexpr size_t ColonnaVeicolo = 1;
constexpr size_t ColonneEnergia[3] = {9, 15, 21};

} // namespace

int istanteDaTempo(const ListeIstanti& istanti, double t)
{
    if (istanti.empty() || !std::isfinite(t)) return -1;
    const int n = int(istanti.size());
    // The times grow with the index; the nearest one is beside the first one not below t.
    auto it = std::lower_bound(istanti.begin(), istanti.end(), t,
                               [](const ListaIstante& l, double v) { return tempoIstante(l) < v; });
    int k = int(it - istanti.begin());
    if (k >= n) k = n - 1;
    if (k > 0 && std::fabs(tempoIstante(istanti[size_t(k - 1)]) - t) <= std::fabs(tempoIstante(istanti[size_t(k)]) - t))
        --k;
    const double passo = n > 1 ? (tempoIstante(istanti.back()) - tempoIstante(istanti.front())) / (n - 1) : 0;
    // Half a step either side, and a hair more for the rounding of the written times.
    const double tolleranza = passo > 0 ? passo * 0.5 * (1 + 1e-9) : 1e-9;
    if (std::fabs(tempoIstante(istanti[size_t(k)]) - t) > tolleranza) return -1;
    return k;
}

std::optional<CollisioneAnimazione> collisioneDaRiga(const RigaTabella& riga, const ListeIstanti& istanti)
{
    const std::optional<double> tempo = numeroCella(riga[ColonnaIstante]);
    if (!tempo || riga[ColonnaVeicolo].empty()) return std::nullopt;
    const int k = istanteDaTempo(istanti, *tempo);
    if (k < 0) return std::nullopt;
    CollisioneAnimazione c;
    c.Istante = k;
    c.Veicolo = riga[ColonnaVeicolo];
    for (size_t d = 0; d < 3; ++d) c.Energie[d] = numeroCella(riga[ColonneEnergia[d]]);
    return c;
}

CollisioniAnimazione::CollisioniAnimazione(const std::vector<RigaTabella>& tabella, const ListeIstanti& istanti,
                                           const std::vector<Ostacolo>& ostacoli, double alfa, double T)
    : mIstanti(&istanti), mOstacoli(&ostacoli), mAlfa(alfa), mT(T)
{
    for (const RigaTabella& riga : tabella)
        if (auto c = collisioneDaRiga(riga, istanti)) mCollisioni.push_back(std::move(*c));
    std::stable_sort(mCollisioni.begin(), mCollisioni.end(),
                     [](const CollisioneAnimazione& a, const CollisioneAnimazione& b) { return a.Istante < b.Istante; });
    const int n = int(istanti.size());
    const double passo = n > 1 ? (tempoIstante(istanti.back()) - tempoIstante(istanti.front())) / (n - 1) : 0;
    // A collision is shown for at most the distraction time after its instant; twice that
    // covers vehicles whose own step is shorter than the dataset's.
    const double passi = passo > 0 && std::isfinite(T / passo) ? std::ceil(T / passo) : double(n);
    mPassiMassimi = int(std::min(double(n), 2 * passi + 2));
}

const std::vector<CollisioniAnimazione::Colpo>& CollisioniAnimazione::colpi(size_t c)
{
    auto trovato = mColpi.find(c);
    if (trovato != mColpi.end()) return trovato->second;
    std::vector<Colpo>& r = mColpi[c];
    const CollisioneAnimazione& col = mCollisioni[c];
    // The run examines the vehicle at the next instant, starting from its record at this one.
    const int i = col.Istante + 1;
    if (i < 1 || size_t(i) >= mIstanti->size()) return r;
    const int j = (*mIstanti)[size_t(i)].indexOf(col.Veicolo);
    if (j < 0) return r;
    TCollisione esito;
    if (!ProiettaVeicolo(*mIstanti, i, j, mAlfa, mT, esito)) return r;
    for (size_t d = 0; d < 3; ++d)
        if (esito.Trovata[d] && col.Energie[d]) r.push_back({esito.Punto[d], esito.IstanteCollisione[d], *col.Energie[d]});
    return r;
}

std::vector<MarcatoreCollisione> CollisioniAnimazione::marcatori(int k)
{
    std::vector<MarcatoreCollisione> out;
    auto inizio = std::lower_bound(mCollisioni.begin(), mCollisioni.end(), k - mPassiMassimi,
                                   [](const CollisioneAnimazione& c, int v) { return c.Istante < v; });
    for (auto it = inizio; it != mCollisioni.end() && it->Istante <= k; ++it)
        for (const Colpo& colpo : colpi(size_t(it - mCollisioni.begin())))
            if (k <= colpo.Istante) out.push_back({colpo.Punto, colpo.Energia, k == colpo.Istante});
    return out;
}
