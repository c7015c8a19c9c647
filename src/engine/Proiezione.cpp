#include "engine/Proiezione.h"

#include "engine/PassiProiezione.h"

bool bordiSiIntersecano(const std::array<PuntoF, 4>& p, const std::array<PuntoF, 4>& q, PuntoF& punto)
{
    for (size_t e = 0; e < 4; ++e)
        for (size_t u = 0; u < 4; ++u)
            if (IntersecaSegmenti(p[e], p[(e + 1) % 4], q[u], q[(u + 1) % 4], punto)) return true;
    return false;
}

bool VerificaCollisioneVeicolo(const Veicolo& altro, const PoligonoProiettato& P, PuntoF& PuntoIntersezione)
{
    // Strict comparisons: boxes that only touch go on to the edge tests.
    if (P.Massimo.X < altro.MinX || P.Minimo.X > altro.MaxX || P.Massimo.Y < altro.MinY
        || P.Minimo.Y > altro.MaxY)
        return false;
    PuntoF punto;
    if (!bordiSiIntersecano(P.Spigoli, altro.Spigoli, punto)) return false;
    PuntoIntersezione = punto;
    return true;
}

bool VerificaCollisioneVeicolo(const ListeIstanti& istanti, int k, int m, const PoligonoProiettato& P,
                               PuntoF& PuntoIntersezione)
{
    return VerificaCollisioneVeicolo(istanti.at(size_t(k)).Voci.at(size_t(m)).V, P, PuntoIntersezione);
}

bool ProiettaVeicoloLetterale(const ListeIstanti& istanti, int i, int j, double alfa, double T,
                              TCollisione& collisione)
{
    proiezione::controllaIndici(istanti, i, j);
    const int32_t io = istanti[size_t(i)].veicolo(j).Identificativo;
    return proiezione::proietta(istanti, i, j, alfa, T, collisione,
                                [&](int k, const PoligonoProiettato& P, PuntoF& punto) {
        const ListaIstante& lista = istanti[size_t(k)];
        for (int m = 0; m < lista.count(); ++m) {
            const Veicolo& altro = lista.veicolo(m);
            // Never itself; placeholders only keep an empty instant and are nobody's partner.
            if (altro.Identificativo == io || altro.Identificativo < 0) continue;
            if (VerificaCollisioneVeicolo(altro, P, punto)) return m;
        }
        return -1;
    });
}

bool ProiettaVeicolo(const ListeIstanti& istanti, int i, int j, double alfa, double T, TCollisione& collisione)
{
    return ProiettaVeicoloLetterale(istanti, i, j, alfa, T, collisione);
}
