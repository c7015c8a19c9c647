#include "engine/GrigliaAree.h"

#include "engine/Probabilita.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

// Holding more cells than this would exhaust memory (48 bytes per cell and kind).
constexpr double MaxCelle = 20e6;

float limite(int cella, double lato) { return static_cast<float>(cella * lato); }

// The cell c with limite(c) <= v < limite(c + 1), or -1. The bounds grow with c, so at most
// one cell matches; the quotient gives a first guess that the bounds then correct.
int cellaDi(float v, double lato, int ultima)
{
    if (!(v >= limite(0, lato))) return -1;
    if (!(v < limite(ultima + 1, lato))) return -1;
    double stima = std::floor(double(v) / lato);
    int c = stima < 0 ? 0 : (stima > ultima ? ultima : static_cast<int>(stima));
    while (c > 0 && limite(c, lato) > v) --c;
    while (c < ultima && limite(c + 1, lato) <= v) ++c;
    return (limite(c, lato) <= v && v < limite(c + 1, lato)) ? c : -1;
}

// The position of the cell and kind that a collision at p adds to; none outside the grid.
std::optional<size_t> cellaCollisione(const Griglia& g, PuntoF p, int kind)
{
    if (g.vuota()) return std::nullopt;
    const int x = cellaDi(p.X, g.LatoArea, g.NumCelleX);
    const int y = cellaDi(p.Y, g.LatoArea, g.NumCelleY);
    if (x < 0 || y < 0) return std::nullopt;
    return g.indice(y, x, kind);
}

} // namespace

void ricostruisciGriglia(Griglia& g, double latoArea, double estensioneX, double estensioneY,
                         NumberFormat::Format formato)
{
    if (!(latoArea > 0))
        throw CommandError("Grid size must be greater than 0, not " + NumberFormat::formatGeneral(latoArea, formato));
    const double nx = std::trunc(estensioneX / latoArea) + 1;
    const double ny = std::trunc(estensioneY / latoArea) + 1;
    if (!(nx >= 1 && ny >= 1 && (nx + 1) * (ny + 1) <= MaxCelle))
        throw CommandError("Grid size " + NumberFormat::formatGeneral(latoArea, formato) +
                           " m is too small for the dataset's extent: the grid would have too many cells");
    g.azzera(latoArea, static_cast<int32_t>(nx), static_cast<int32_t>(ny));
}

void PosizionaCollisioneSullaGriglia(Griglia& g, std::vector<std::string>& diagnostica, PuntoF p, double energia,
                                     int kind, double deltaV, float morti, float feriti)
{
    try {
        if (kind < 0 || kind > 3) throw std::out_of_range("kind " + std::to_string(kind) + " out of range");
        const std::optional<size_t> cella = cellaCollisione(g, p, kind);
        if (!cella) return;
        const size_t k = *cella;
        g.GrigliaEnergia.at(k) += energia;
        g.GrigliaNumero.at(k) += 1;
        if (energia > g.EnergiaMax.at(k)) g.EnergiaMax[k] = energia;
        g.SommaDeltaV.at(k) += deltaV;
        g.SommaMorti.at(k) += morti;
        g.SommaFeriti.at(k) += feriti;
        g.NumeroGrezzo.at(k) += 1;
        g.EnergiaGrezza.at(k) += energia;
        g.SommaDeltaVGrezza.at(k) += deltaV;
    } catch (const std::exception& e) {
        aggiungiRighe(diagnostica, std::string("ERRORE: PosizionaCollisioneSullaGriglia\r\n") + e.what());
    }
}

void AnticipaCellaDellaGriglia(const Griglia& g, PuntoF p, int kind)
{
    if (kind < 0 || kind > 3) return;
    const std::optional<size_t> cella = cellaCollisione(g, p, kind);
    if (!cella) return;
    Griglia::perOgniVettore(g, [k = *cella](const auto& v) { __builtin_prefetch(v.data() + k, 1); });
}

void dividiGriglia(Griglia& g, int F)
{
    if (F == 1) return;
    const double f = F;
    for (size_t k = 0; k < g.GrigliaNumero.size(); ++k) {
        g.GrigliaEnergia[k] = g.GrigliaEnergia[k] / f;
        g.GrigliaNumero[k] = static_cast<int32_t>(NumberFormat::roundEven(double(g.GrigliaNumero[k]) / f));
        g.SommaDeltaV[k] = g.SommaDeltaV[k] / f;
        g.SommaMorti[k] = g.SommaMorti[k] / f;
        g.SommaFeriti[k] = g.SommaFeriti[k] / f;
    }
}
