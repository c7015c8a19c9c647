#include "analyses/RiassuntoCaricamento.h"

#include "engine/ScorrimentoIstanti.h"

#include <unordered_set>

std::string riassuntoCaricamento(const Sessione& s)
{
    const StatoDataset& d = s.Dataset;
    std::string testo;
    if (d.Istanti.empty()) {
        testo = "No dataset loaded";
    } else {
        std::unordered_set<int32_t> veicoli;
        for (const ListaIstante& l : d.Istanti)
            for (const Voce& v : l.Voci)
                if (!(v.V.Identificativo == -1 && v.Chiave == "-1")) veicoli.insert(v.V.Identificativo);
        testo = d.NomeDataset + ": " + std::to_string(d.Istanti.size()) + " instants, " +
                std::to_string(veicoli.size()) + " vehicles, time step " +
                NumberFormat::formatGeneral(passoDataset(d.Istanti), s.Formato) + " s";
    }
    return testo + "; network: " + std::to_string(s.Rete.Ostacoli.size()) + " obstacles, " +
           std::to_string(s.Rete.Archi.size()) + " links";
}
