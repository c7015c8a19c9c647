#include "engine/Analisi_Ostacoli.h"

#include "engine/IndiceIstanti.h"
#include "engine/PassiProiezione.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

bool VerificaCollisioneOstacolo(const Ostacolo& ostacolo, const PoligonoProiettato& P, PuntoF& PuntoIntersezione)
{
    // No box rejection for obstacles: every pair of edges is tested.
    PuntoF punto;
    if (!bordiSiIntersecano(P.Spigoli, ostacolo.Spigoli, punto)) return false;
    PuntoIntersezione = punto;
    return true;
}

bool VerificaCollisioneOstacolo(const std::vector<Ostacolo>& ostacoli, int o, const PoligonoProiettato& P,
                                PuntoF& PuntoIntersezione)
{
    return VerificaCollisioneOstacolo(ostacoli.at(size_t(o)), P, PuntoIntersezione);
}

namespace {

int scansioneLetterale(const std::vector<Ostacolo>& ostacoli, const PoligonoProiettato& P, PuntoF& punto)
{
    for (size_t o = 0; o < ostacoli.size(); ++o)
        if (VerificaCollisioneOstacolo(ostacoli[o], P, punto)) return static_cast<int>(o);
    return -1;
}

// Two edges can only be found crossing when the crossing point lies within sqrt(0.00001),
// about 0.0032 m, of both edges' boxes in each axis (the tolerance on the products); collinear
// edges must overlap. So an obstacle whose box is farther than twice that from the footprint's
// box cannot be hit, and this margin keeps every obstacle that can.
constexpr double Margine = 0.01;

// Beyond this many obstacles near the whole projection, each step walks the grid instead.
constexpr size_t kMassimoElenco = 32;

} // namespace

bool ProiettaVersoOstacoliLetterale(const ListeIstanti& istanti, const std::vector<Ostacolo>& ostacoli,
                                    double alfa, double T, int i, int j, TCollisione& collisione)
{
    proiezione::controllaIndici(istanti, i, j);
    const int U = istanti[size_t(i - 1)].indexOf(istanti[size_t(i)].chiave(j));
    return proiezione::proietta(istanti, i, j, U, alfa, T, collisione,
                                [&](int, proiezione::Impronta& impronta, PuntoF& punto) {
        return scansioneLetterale(ostacoli, impronta.poligono(), punto);
    });
}

bool ProiettaVersoOstacoli(const ListeIstanti& istanti, const std::vector<Ostacolo>& ostacoli, double alfa,
                           double T, int i, int j, TCollisione& collisione, const IndiceOstacoli* indice,
                           const IndiceIstanti* chiavi)
{
    if (!indice) return ProiettaVersoOstacoliLetterale(istanti, ostacoli, alfa, T, i, j, collisione);
    assert(&indice->ostacoli() == &ostacoli);
    assert(!chiavi || &chiavi->istanti() == &istanti);
    proiezione::controllaIndici(istanti, i, j);
    const int U = chiavi ? chiavi->precedente(i, j, 1) : istanti[size_t(i - 1)].indexOf(istanti[size_t(i)].chiave(j));
    const GrigliaRiquadri& griglia = indice->griglia();
    using G = GrigliaRiquadri;

    // The obstacles do not move: when a box holding every footprint of the projection holds
    // few of them, they are found once and each step tests that list, in position order, with
    // each footprint's own box, as the walk of each step would.
    thread_local std::vector<G::Candidato> elenco;
    bool usaElenco = false;
    auto inizio = [&](const Veicolo& prev, const std::array<proiezione::Deriva, 3>& derive, double d0, double d1) {
        constexpr double kInf = std::numeric_limits<double>::infinity();
        double minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
        for (int dir = FR; dir <= DX; ++dir)
            for (double d : {d0, d1}) {
                const proiezione::Impronta impronta(prev, dir, derive[size_t(dir)], d);
                if (!impronta.Limitato) return;
                // A step's bound moves along a line between those of the two ends.
                minX = std::min(minX, impronta.MinX); minY = std::min(minY, impronta.MinY);
                maxX = std::max(maxX, impronta.MaxX); maxY = std::max(maxY, impronta.MaxY);
            }
        // The steps between are computed, not interpolated: a margin far above their rounding
        // (a few parts in 10^16), then rounded outwards to single precision.
        const double scarto = 1e-9 * (std::fabs(minX) + std::fabs(minY) + std::fabs(maxX) + std::fabs(maxY)) + 1e-9;
        griglia.candidati(G::giu(minX - Margine - scarto), G::giu(minY - Margine - scarto),
                          G::su(maxX + Margine + scarto), G::su(maxY + Margine + scarto), G::NessunGruppo, elenco);
        usaElenco = elenco.size() <= kMassimoElenco;
    };

    return proiezione::proiettaPerPasso(istanti, i, j, U, alfa, T, collisione,
                                        [&](int, const proiezione::ImprontePasso& impronte, std::array<int, 3>& m,
                                            std::array<PuntoF, 3>& punti) {
        // A failed edge test may leave a point behind: only a hit's point is kept, since a
        // later candidate may have a smaller position.
        auto prova = [&ostacoli](proiezione::Impronta& impronta, PuntoF& punto) {
            return [&ostacoli, impronta = &impronta, punto = &punto](int32_t o, const GrigliaRiquadri::Riquadro&) {
                PuntoF p;
                if (!bordiSiIntersecanoRapido(impronta->poligono().Spigoli, ostacoli[size_t(o)].Spigoli, p)) return false;
                *punto = p;
                return true;
            };
        };
        auto cercaUna = [&](proiezione::Impronta& impronta, PuntoF& punto) {
            // A box holding the footprint's will do; the corners are built only near an
            // obstacle. The bound's margin is far wider than a single-precision step, so the
            // nearest floats keep the distance.
            if (impronta.Limitato) {
                const proiezione::Riquadro q = proiezione::riquadroDi(impronta, Margine);
                if (usaElenco) return proiezione::primoNellElenco(elenco, q, prova(impronta, punto));
                return griglia.primo(q.MinX, q.MinY, q.MaxX, q.MaxY, G::NessunGruppo, prova(impronta, punto));
            }
            // The true box of the corners: the projected box's start values are no bound here.
            const auto& s = impronta.poligono().Spigoli;
            float minX = s[0].X, maxX = s[0].X, minY = s[0].Y, maxY = s[0].Y;
            bool regolare = true;
            for (const PuntoF& p : s) {
                minX = std::min(minX, p.X); maxX = std::max(maxX, p.X);
                minY = std::min(minY, p.Y); maxY = std::max(maxY, p.Y);
                regolare = regolare && std::isfinite(p.X) && std::isfinite(p.Y);
            }
            if (!regolare) return scansioneLetterale(ostacoli, impronta.poligono(), punto);
            return griglia.primo(G::giu(minX - Margine), G::giu(minY - Margine), G::su(maxX + Margine),
                                 G::su(maxY + Margine), G::NessunGruppo, prova(impronta, punto));
        };
        proiezione::cercaNelPasso(impronte, m, punti, Margine, cercaUna,
                                  [&](float minX, float minY, float maxX, float maxY) -> std::span<const G::Candidato> {
            if (usaElenco) return elenco;
            return griglia.candidati(minX, minY, maxX, maxY, G::NessunGruppo);
        }, prova);
    }, inizio);
}
