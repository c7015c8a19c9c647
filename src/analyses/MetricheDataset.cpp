#include "analyses/MetricheDataset.h"

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double sommaDi(const ListaF& l)
{
    double somma = 0;
    for (float x : l) somma += double(x);
    return somma;
}

double mediaDi(const ListaF& l) { return l.empty() ? NaN : sommaDi(l) / double(l.size()); }

} // namespace

const std::array<std::string, NumeroMetriche>& nomiMetriche()
{
    static const std::array<std::string, NumeroMetriche> nomi{
        "Collisioni FR", "Collisioni SX", "Collisioni DX", "Collisioni", "Urti elastici", "Urti rigidi",
        "Veicoli-istanti esaminati", "Collisioni per ora esaminata", "Energia media", "Gravita media",
        "Morti attesi", "Feriti attesi"};
    return nomi;
}

MetricheDataset metricheDataset(const RisultatiAnalisi& r, double passo)
{
    const double collisioni = double(r.NumCollisioniFR) + double(r.NumCollisioniSX) + double(r.NumCollisioniDX);
    // Each examined vehicle-instant stands for one time step of driving.
    const double oreEsaminate = double(r.VeicoliIstantiEsaminati) * passo / 3600.0;
    return {double(r.NumCollisioniFR),
            double(r.NumCollisioniSX),
            double(r.NumCollisioniDX),
            collisioni,
            double(r.NumUrtiElastici),
            double(r.NumUrtiRigidi),
            double(r.VeicoliIstantiEsaminati),
            oreEsaminate > 0 ? collisioni / oreEsaminate : NaN,
            mediaDi(r.EnergieTotali),
            mediaDi(r.GravitaTotali),
            sommaDi(r.ProbMortiConCinture),
            sommaDi(r.ProbFeritiConCinture)};
}
