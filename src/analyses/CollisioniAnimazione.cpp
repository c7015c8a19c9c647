#include "analyses/CollisioniAnimazione.h"

#include <algorithm>
#include <cmath>

namespace {

double tempoIstante(const ListaIstante& lista) { return lista.Voci.empty() ? 0.0 : lista.veicolo(0).Istante; }

} // namespace

double passoIstanti(const ListeIstanti& istanti)
{
    const size_t n = istanti.size();
    return n > 1 ? (tempoIstante(istanti.back()) - tempoIstante(istanti.front())) / double(n - 1) : 0;
}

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
    const double passo = passoIstanti(istanti);
    // Half a step either side, and a hair more for the rounding of the times.
    const double tolleranza = passo > 0 ? passo * 0.5 * (1 + 1e-9) : 1e-9;
    if (std::fabs(tempoIstante(istanti[size_t(k)]) - t) > tolleranza) return -1;
    return k;
}

namespace {

std::optional<CollisioneAnimazione> daRiga(const RigaCollisione& riga, const ListeIstanti& istanti,
                                           const ChiaviDaNomi& chiavi)
{
    const int k = istanteDaTempo(istanti, riga.Istante);
    if (k < 0 || riga.Chiave.empty()) return std::nullopt;
    CollisioneAnimazione c;
    c.Istante = k;
    c.Veicolo = chiavi(riga.Chiave);
    for (size_t d = 0; d < 3; ++d) {
        const UrtoRiga& u = riga.Urti[d];
        if (!u.Trovato) continue;
        // The hit's time is its instant times the vehicle's own step; a vehicle whose step
        // differs from the dataset's is shown hitting on the next instant.
        int impatto = istanteDaTempo(istanti, u.Tempo);
        if (impatto < k) impatto = k + 1;
        c.Colpi[d] = CollisioneAnimazione::Colpo{u.Energia, u.Punto, impatto};
    }
    return c;
}

} // namespace

std::optional<CollisioneAnimazione> collisioneDaRiga(const RigaCollisione& riga, const StatoDataset& dataset)
{
    return daRiga(riga, dataset.Istanti, ChiaviDaNomi(dataset.NomiVeicoli));
}

CollisioniAnimazione::CollisioniAnimazione(const RigheCollisione& righe, const StatoDataset& dataset,
                                           double energiaMinima)
{
    // A table's rows name thousands of vehicles: their ids are looked up once, not per row.
    const ChiaviDaNomi chiavi(dataset.NomiVeicoli);
    for (const RigaCollisione& riga : righe) {
        auto c = daRiga(riga, dataset.Istanti, chiavi);
        if (!c) continue;
        for (auto& colpo : c->Colpi)
            if (colpo && !(colpo->Energia > energiaMinima)) colpo.reset();
        mCollisioni.push_back(std::move(*c));
    }
    std::stable_sort(mCollisioni.begin(), mCollisioni.end(),
                     [](const CollisioneAnimazione& a, const CollisioneAnimazione& b) { return a.Istante < b.Istante; });
    for (const CollisioneAnimazione& c : mCollisioni)
        for (const auto& colpo : c.Colpi)
            if (colpo) mDurataMassima = std::max(mDurataMassima, colpo->Istante - c.Istante);
}

std::vector<MarcatoreCollisione> CollisioniAnimazione::marcatori(int k) const
{
    std::vector<MarcatoreCollisione> out;
    auto inizio = std::lower_bound(mCollisioni.begin(), mCollisioni.end(), k - mDurataMassima,
                                   [](const CollisioneAnimazione& c, int v) { return c.Istante < v; });
    for (auto it = inizio; it != mCollisioni.end() && it->Istante <= k; ++it)
        for (const auto& colpo : it->Colpi)
            if (colpo && k <= colpo->Istante) out.push_back({colpo->Punto, colpo->Energia, k == colpo->Istante});
    return out;
}
