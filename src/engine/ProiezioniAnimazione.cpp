#include "engine/ProiezioniAnimazione.h"

#include "engine/Analisi_Ostacoli.h"
#include "engine/IndiceIstanti.h"
#include "engine/PassiProiezione.h"
#include "engine/Proiezione.h"

#include <optional>

ProiezioniVeicolo ProiezioniAnimazione(const ListeIstanti& istanti, const std::vector<Ostacolo>& ostacoli, int i,
                                       int j, double alfa, double T, const IndiceOstacoli* indice)
{
    proiezione::controllaIndici(istanti, i, j);
    ProiezioniVeicolo r;
    const int U = istanti[size_t(i - 1)].indexOf(istanti[size_t(i)].chiave(j));
    // A search that never hits walks every step of every direction: the footprints the run
    // would test, over the whole distraction time.
    TCollisione tutti;
    proiezione::proietta(istanti, i, j, U, alfa, T, tutti,
                         [&](int k, proiezione::Impronta& impronta, PuntoF&) {
        PassoProiettato passo;
        passo.Istante = k;
        passo.Tempo = double(k) * (istanti[size_t(i)].veicolo(j).Istante - istanti[size_t(i - 1)].veicolo(U).Istante);
        passo.Poligono.Spigoli = impronta.poligono().Spigoli;
        r.Passi[size_t(impronta.direzione())].push_back(passo);
        r.Proiettata = true;
        return -1;
    });
    if (!r.Proiettata) return r;
    ProiettaVeicolo(istanti, i, j, alfa, T, r.Veicoli);
    if (!ostacoli.empty()) {
        // Every obstacle against every step is the slow part of a frame on a large network;
        // the index gives the same first hits.
        std::optional<IndiceOstacoli> proprio;
        if (!indice) indice = &proprio.emplace(ostacoli);
        ProiettaVersoOstacoli(istanti, ostacoli, alfa, T, i, j, r.Ostacoli, indice);
    }
    return r;
}
