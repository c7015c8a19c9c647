#include "analyses/ApportoParziale.h"

#include "base/Errors.h"
#include "engine/GrigliaAree.h"

#include <map>

void RegistratoreApporto::puntoSbandamento(PuntoF punto, uint32_t colore)
{
    Punti.push_back({PuntoDisegno::Sbandamenti, punto, colore});
}

void RegistratoreApporto::puntoEnergia(PuntoF punto, uint32_t colore)
{
    Punti.push_back({PuntoDisegno::Energia, punto, colore});
}

void RegistratoreApporto::collisioneSullaGriglia(const CollisioneGriglia& collisione) { Griglia.push_back(collisione); }

namespace {

void accoda(ListaF& a, const ListaF& b) { a.insert(a.end(), b.begin(), b.end()); }

} // namespace

void applicaApporto(const RisultatoParziale& p, ContestoRun& run)
{
    RisultatiAnalisi& r = run.Risultati;
    const RisultatiAnalisi& a = p.Apporto;
    r.NumCollisioniFR += a.NumCollisioniFR;
    r.NumCollisioniSX += a.NumCollisioniSX;
    r.NumCollisioniDX += a.NumCollisioniDX;
    r.NumUrtiElastici += a.NumUrtiElastici;
    r.NumUrtiRigidi += a.NumUrtiRigidi;
    r.CoppieAnalizzate += a.CoppieAnalizzate;
    r.VeicoliIstantiEsaminati += a.VeicoliIstantiEsaminati;
    for (auto [verso, da] : {std::pair{&r.EnergieFR, &a.EnergieFR}, {&r.EnergieSX, &a.EnergieSX},
                             {&r.EnergieDX, &a.EnergieDX}, {&r.DurateFR, &a.DurateFR}, {&r.DurateSX, &a.DurateSX},
                             {&r.DurateDX, &a.DurateDX}, {&r.GravitaFR, &a.GravitaFR}, {&r.GravitaSX, &a.GravitaSX},
                             {&r.GravitaDX, &a.GravitaDX}, {&r.EnergieVeicoloEsame, &a.EnergieVeicoloEsame},
                             {&r.EnergieVeicoloColliso, &a.EnergieVeicoloColliso},
                             {&r.ProbMortiSenzaCinture, &a.ProbMortiSenzaCinture},
                             {&r.ProbMortiConCinture, &a.ProbMortiConCinture},
                             {&r.ProbFeritiSenzaCinture, &a.ProbFeritiSenzaCinture},
                             {&r.ProbFeritiConCinture, &a.ProbFeritiConCinture},
                             {&r.EnergieElastici, &a.EnergieElastici}, {&r.EnergieRigidi, &a.EnergieRigidi},
                             {&r.DurateElastici, &a.DurateElastici}, {&r.DurateRigidi, &a.DurateRigidi}})
        accoda(*verso, *da);
    // Each cell sums its collisions in the walk's order, across datasets too: placed one by
    // one, the sums are the very ones a single run makes.
    for (const CollisioneGriglia& g : p.Griglia)
        PosizionaCollisioneSullaGriglia(r.Griglia, run.Diagnostica, g.Punto, g.Energia, g.Tipo, g.DeltaV, g.Morti,
                                        g.Feriti);
    for (const PuntoDisegno& d : p.Punti) {
        if (d.Su == PuntoDisegno::Sbandamenti)
            run.Osservatore.puntoSbandamento(d.Punto, d.Colore);
        else
            run.Osservatore.puntoEnergia(d.Punto, d.Colore);
    }
    run.Righe.insert(run.Righe.end(), p.Righe.begin(), p.Righe.end());
}

namespace {

// Which shared part differs, for the message.
std::string differenza(const ContestoParziale& a, const ContestoParziale& b)
{
    ContestoParziale x = a;
    if (codificaContesto(x) == codificaContesto(b)) return {};
    x.Elenco = b.Elenco;
    if (codificaContesto(x) == codificaContesto(b)) return "the dataset file list (names, sizes or times) differs";
    x = b;
    x.Campi = a.Campi;
    x.Classi = a.Classi;
    if (codificaContesto(x) == codificaContesto(a)) return "the settings differ";
    return "the settings, the network or the dataset loaded at the start differ";
}

std::string voce(const ContestoParziale& c, uint64_t posizione)
{
    return std::to_string(posizione) + " (" + c.Elenco[size_t(posizione)].Nome + ")";
}

} // namespace

std::vector<RisultatoParziale> verificaParziali(std::vector<ParzialeLetto> letti)
{
    if (letti.empty()) throw CommandError("merge: no partial results found (files ending in " +
                                          std::string(EstensioneParziale) + ")");
    const ParzialeLetto& primo = letti.front();
    const std::string riferimento = codificaContesto(primo.Risultato.Contesto);
    for (const ParzialeLetto& l : letti)
        if (codificaContesto(l.Risultato.Contesto) != riferimento)
            throw CommandError("merge: " + l.File + " belongs to another run than " + primo.File + ": " +
                               differenza(primo.Risultato.Contesto, l.Risultato.Contesto));

    const ContestoParziale& contesto = primo.Risultato.Contesto;
    std::map<uint64_t, size_t> perPosizione;
    for (size_t k = 0; k < letti.size(); ++k) {
        const auto [it, nuovo] = perPosizione.try_emplace(letti[k].Risultato.Posizione, k);
        if (!nuovo)
            throw CommandError("merge: dataset " + voce(contesto, it->first) + " is there twice: " +
                               letti[it->second].File + " and " + letti[k].File);
    }
    const size_t n = contesto.Elenco.size();
    if (perPosizione.size() != n) {
        std::string mancanti;
        size_t quanti = 0;
        for (uint64_t p = 0; p < n; ++p) {
            if (perPosizione.count(p)) continue;
            if (++quanti <= 10) mancanti += (quanti > 1 ? ", " : "") + voce(contesto, p);
        }
        if (quanti > 10) mancanti += ", ...";
        throw CommandError("merge: " + std::to_string(quanti) + " of " + std::to_string(n) +
                           " datasets have no partial result: " + mancanti);
    }
    std::vector<RisultatoParziale> ordinati;
    ordinati.reserve(n);
    for (auto& [posizione, k] : perPosizione) ordinati.push_back(std::move(letti[k].Risultato));
    return ordinati;
}
