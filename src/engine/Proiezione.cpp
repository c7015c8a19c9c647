#include "engine/Proiezione.h"

#include "engine/IndiceIstanti.h"
#include "engine/PassiProiezione.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cmath>

namespace {

// The headings of the three directions. Vehicles on a straight road keep one heading from
// instant to instant, and many share it: the last answers are kept per heading, so that most
// projections skip the five sines and cosines.
const std::array<DirezioneRettangolo, 3>& direzioniDi(double angolo, double alfa)
{
    struct Voce {
        uint64_t Angolo, Alfa;
        bool Valida = false;
        std::array<DirezioneRettangolo, 3> Direzioni;
    };
    constexpr int Bit = 6;
    thread_local std::array<Voce, size_t(1) << Bit> voci;
    // Compared bit for bit: a heading that is not a number is kept like any other.
    const uint64_t a = std::bit_cast<uint64_t>(angolo), b = std::bit_cast<uint64_t>(alfa);
    Voce& v = voci[size_t((a ^ (a >> 29) ^ (a >> 43)) * 0x9E3779B97F4A7C15ull >> (64 - Bit))];
    if (v.Valida && v.Angolo == a && v.Alfa == b) return v.Direzioni;
    const double rFR = angolo * GradiInRadianti;
    v.Direzioni = {DirezioneRettangolo{std::cos(rFR), std::sin(rFR), 0, 0}, calcolaDirezioneRettangolo(angolo - alfa),
                   calcolaDirezioneRettangolo(angolo + alfa)};
    v.Angolo = a;
    v.Alfa = b;
    v.Valida = true;
    return v.Direzioni;
}

} // namespace

const std::array<proiezione::Deriva, 3>& proiezione::deriveDi(const Veicolo& prev, double alfa, double d0, double d1)
{
    // Everything calcolaDeriva reads, compared bit for bit (inline: a call to memcmp cost more
    // than the comparison).
    using Chiave = std::array<uint64_t, 10>;
    const auto spigoli = std::bit_cast<std::array<uint64_t, 4>>(prev.Spigoli);
    const Chiave chiave{std::bit_cast<uint64_t>(prev.AngoloRotazione), std::bit_cast<uint64_t>(alfa),
                        std::bit_cast<uint64_t>(d0), std::bit_cast<uint64_t>(d1),
                        std::bit_cast<uint64_t>(prev.LunghezzaSagoma), std::bit_cast<uint64_t>(prev.LarghezzaSagoma),
                        spigoli[0], spigoli[1], spigoli[2], spigoli[3]};
    thread_local Chiave ultima;
    thread_local bool valida = false;
    thread_local std::array<Deriva, 3> derive;
    uint64_t diverse = 0;
    for (size_t k = 0; k < chiave.size(); ++k) diverse |= chiave[k] ^ ultima[k];
    if (valida && diverse == 0) return derive;
    const std::array<DirezioneRettangolo, 3>& direzioni = direzioniDi(prev.AngoloRotazione, alfa);
    derive = {calcolaDeriva(prev, FR, direzioni[FR], d0, d1), calcolaDeriva(prev, SX, direzioni[SX], d0, d1),
              calcolaDeriva(prev, DX, direzioni[DX], d0, d1)};
    ultima = chiave;
    valida = true;
    return derive;
}

bool bordiSiIntersecano(const std::array<PuntoF, 4>& p, const std::array<PuntoF, 4>& q, PuntoF& punto)
{
    for (size_t e = 0; e < 4; ++e)
        for (size_t u = 0; u < 4; ++u)
            if (IntersecaSegmenti(p[e], p[(e + 1) % 4], q[u], q[(u + 1) % 4], punto)) return true;
    return false;
}

namespace {

// An edge's box widened by the distance beyond which two edges never cross: a crossing found
// by IntersecaSegmenti lies within sqrt(0.00001) (about 0.0032 m) of both edges' boxes in each
// axis, and collinear edges must overlap, so edges whose boxes are more than 0.01 m apart
// never cross. Widened in double: the rounding is far below the slack.
struct RiquadroLato {
    double MinX, MaxX, MinY, MaxY;
};

constexpr double Distacco = 0.01;

RiquadroLato riquadroLato(PuntoF a, PuntoF b, double margine)
{
    return {double(a.X < b.X ? a.X : b.X) - margine, double(a.X < b.X ? b.X : a.X) + margine,
            double(a.Y < b.Y ? a.Y : b.Y) - margine, double(a.Y < b.Y ? b.Y : a.Y) + margine};
}

// r is widened, s is not.
bool separati(const RiquadroLato& r, const RiquadroLato& s)
{
    return r.MinX > s.MaxX || s.MinX > r.MaxX || r.MinY > s.MaxY || s.MinY > r.MaxY;
}

} // namespace

bool bordiSiIntersecanoRapido(const std::array<PuntoF, 4>& p, const std::array<PuntoF, 4>& q, PuntoF& punto)
{
    // An edge with a corner that is not a number escapes the bound above (an infinite corner
    // may make the sum a NaN too: the full test is right for it as well).
    float somma = 0;
    for (size_t c = 0; c < 4; ++c) somma += p[c].X + p[c].Y + q[c].X + q[c].Y;
    if (std::isnan(somma)) return bordiSiIntersecano(p, q, punto);
    RiquadroLato rp[4], rq[4];
    for (size_t e = 0; e < 4; ++e) {
        rp[e] = riquadroLato(p[e], p[(e + 1) % 4], Distacco);
        rq[e] = riquadroLato(q[e], q[(e + 1) % 4], 0);
    }
    for (size_t e = 0; e < 4; ++e)
        for (size_t u = 0; u < 4; ++u)
            if (!separati(rp[e], rq[u]) && IntersecaSegmenti(p[e], p[(e + 1) % 4], q[u], q[(u + 1) % 4], punto))
                return true;
    return false;
}

namespace {

using FunzioneBordi = bool (*)(const std::array<PuntoF, 4>&, const std::array<PuntoF, 4>&, PuntoF&);

// The box rejection against the other's box, then the edge tests of `bordi` against its corners.
template <FunzioneBordi bordi>
bool verificaRiquadro(float minX, float minY, float maxX, float maxY, const std::array<PuntoF, 4>& spigoli,
                      const PoligonoProiettato& P, PuntoF& PuntoIntersezione)
{
    // Strict comparisons: boxes that only touch go on to the edge tests.
    if (P.Massimo.X < minX || P.Minimo.X > maxX || P.Massimo.Y < minY || P.Minimo.Y > maxY) return false;
    PuntoF punto;
    if (!bordi(P.Spigoli, spigoli, punto)) return false;
    PuntoIntersezione = punto;
    return true;
}

template <FunzioneBordi bordi>
bool verifica(const Veicolo& altro, const PoligonoProiettato& P, PuntoF& PuntoIntersezione)
{
    return verificaRiquadro<bordi>(altro.MinX, altro.MinY, altro.MaxX, altro.MaxY, altro.Spigoli, P, PuntoIntersezione);
}

} // namespace

bool VerificaCollisioneVeicolo(const Veicolo& altro, const PoligonoProiettato& P, PuntoF& PuntoIntersezione)
{
    return verifica<bordiSiIntersecano>(altro, P, PuntoIntersezione);
}

bool VerificaCollisioneVeicolo(const ListeIstanti& istanti, int k, int m, const PoligonoProiettato& P,
                               PuntoF& PuntoIntersezione)
{
    return VerificaCollisioneVeicolo(istanti.at(size_t(k)).Voci.at(size_t(m)).V, P, PuntoIntersezione);
}

namespace {

// Never itself; placeholders only keep an empty instant and are nobody's partner.
bool partner(const Veicolo& altro, int32_t esaminato)
{
    return altro.Identificativo != esaminato && altro.Identificativo >= 0;
}

int scansioneLetterale(const ListaIstante& lista, int32_t esaminato, const PoligonoProiettato& P, PuntoF& punto)
{
    for (int m = 0; m < lista.count(); ++m) {
        const Veicolo& altro = lista.veicolo(m);
        if (partner(altro, esaminato) && VerificaCollisioneVeicolo(altro, P, punto)) return m;
    }
    return -1;
}

bool riquadroRegolare(const PoligonoProiettato& P)
{
    return std::isfinite(P.Minimo.X) && std::isfinite(P.Minimo.Y) && std::isfinite(P.Massimo.X)
        && std::isfinite(P.Massimo.Y) && P.Minimo.X <= P.Massimo.X && P.Minimo.Y <= P.Massimo.Y;
}

} // namespace

bool ProiettaVeicoloLetterale(const ListeIstanti& istanti, int i, int j, double alfa, double T,
                              TCollisione& collisione)
{
    proiezione::controllaIndici(istanti, i, j);
    const int32_t esaminato = istanti[size_t(i)].veicolo(j).Identificativo;
    const int U = istanti[size_t(i - 1)].indexOf(istanti[size_t(i)].chiave(j));
    return proiezione::proietta(istanti, i, j, U, alfa, T, collisione,
                                [&](int k, proiezione::Impronta& impronta, PuntoF& punto) {
        return scansioneLetterale(istanti[size_t(k)], esaminato, impronta.poligono(), punto);
    });
}

bool ProiettaVeicolo(const ListeIstanti& istanti, int i, int j, double alfa, double T, TCollisione& collisione,
                     const IndiceIstanti* indice)
{
    if (!indice) return ProiettaVeicoloLetterale(istanti, i, j, alfa, T, collisione);
    assert(&indice->istanti() == &istanti);
    proiezione::controllaIndici(istanti, i, j);
    const int32_t esaminato = istanti[size_t(i)].veicolo(j).Identificativo;
    const int U = indice->precedente(i, j, 1);
    return proiezione::proiettaPerPasso(istanti, i, j, U, alfa, T, collisione,
                                        [&](int k, const proiezione::ImprontePasso& impronte, std::array<int, 3>& m,
                                            std::array<PuntoF, 3>& punti) {
        const ListaIstante& lista = istanti[size_t(k)];
        const GrigliaRiquadri& griglia = indice->griglia(k);
        // Every vehicle whose box passes the rejection test is a candidate, so the candidate
        // with the smallest list position that is hit is the literal scan's first hit. The
        // grid is asked about a box holding the footprint's, so that the corners are built
        // only when some vehicle is near; the exact test then rejects as the literal scan does.
        // The bound's margin is far wider than a single-precision step: rounded to the
        // nearest float it still holds the footprint's box.
        // The index leaves out the examined vehicle and the placeholders, and holds each
        // vehicle's own box: the box rejection reads it there, and the record is read only for
        // the edges of a box that meets the footprint's.
        auto prova = [&lista, esaminato](proiezione::Impronta& impronta, PuntoF& punto) {
            return [&lista, esaminato, impronta = &impronta, punto = &punto](int32_t m, const GrigliaRiquadri::Riquadro& r) {
                assert(partner(lista.veicolo(m), esaminato));
                (void)esaminato;
                const PoligonoProiettato& P = impronta->poligono();
                return verificaRiquadro<bordiSiIntersecanoRapido>(r.MinX, r.MinY, r.MaxX, r.MaxY,
                                                                   lista.veicolo(m).Spigoli, P, *punto);
            };
        };
        auto cercaUna = [&](proiezione::Impronta& impronta, PuntoF& punto) {
            if (impronta.Limitato) {
                const proiezione::Riquadro q = proiezione::riquadroDi(impronta, 0.0);
                return griglia.primo(q.MinX, q.MinY, q.MaxX, q.MaxY, esaminato, prova(impronta, punto));
            }
            const PoligonoProiettato& P = impronta.poligono();
            // A footprint with a non-numeric corner has a box the grid cannot answer for.
            if (!riquadroRegolare(P)) return scansioneLetterale(lista, esaminato, P, punto);
            return griglia.primo(P.Minimo.X, P.Minimo.Y, P.Massimo.X, P.Massimo.Y, esaminato, prova(impronta, punto));
        };
        proiezione::cercaNelPasso(impronte, m, punti, 0.0, cercaUna,
                                  [&](float minX, float minY, float maxX, float maxY) {
            return griglia.candidati(minX, minY, maxX, maxY, esaminato);
        }, prova);
    });
}
