#include "engine/Analisi_Ostacoli.h"

#include "engine/PassiProiezione.h"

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

bool ProiettaVersoOstacoli(const ListeIstanti& istanti, const std::vector<Ostacolo>& ostacoli, double alfa,
                           double T, int i, int j, TCollisione& collisione)
{
    proiezione::controllaIndici(istanti, i, j);
    return proiezione::proietta(istanti, i, j, alfa, T, collisione,
                                [&](int, const PoligonoProiettato& P, PuntoF& punto) {
        for (size_t o = 0; o < ostacoli.size(); ++o)
            if (VerificaCollisioneOstacolo(ostacoli[o], P, punto)) return static_cast<int>(o);
        return -1;
    });
}
