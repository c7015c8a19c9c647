#include "analyses/ApportoParziale.h"

#include "base/Errors.h"
#include "engine/GrigliaAree.h"

#include <algorithm>
#include <filesystem>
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

IndiceParziali indiceParziali(const std::vector<std::string>& cartelle)
{
    namespace fs = std::filesystem;
    std::vector<std::string> file;
    for (const std::string& cartella : cartelle) {
        std::error_code errore;
        if (!fs::is_directory(fs::path(cartella), errore))
            throw IoError("merge: " + cartella + ": not a folder of partial results");
        std::vector<std::string> qui;
        const std::string fine = EstensioneParziale;
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(cartella))) {
            const std::string nome = e.path().filename().string();
            if (nome.size() > fine.size() && nome[0] != '.' &&
                nome.compare(nome.size() - fine.size(), fine.size(), fine) == 0)
                qui.push_back(e.path().string());
        }
        std::sort(qui.begin(), qui.end());
        file.insert(file.end(), qui.begin(), qui.end());
    }
    if (file.empty())
        throw CommandError("merge: no partial results found (files ending in " + std::string(EstensioneParziale) + ")");

    IndiceParziali indice;
    std::string impronta;
    std::map<uint64_t, std::string> perPosizione;
    for (const std::string& f : file) {
        RisultatoParziale p = leggiIntestazioneParziale(f);
        if (impronta.empty()) {
            impronta = improntaContesto(p.Contesto);
            indice.Contesto = std::move(p.Contesto);
        } else if (improntaContesto(p.Contesto) != impronta) {
            throw CommandError("merge: " + f + " belongs to another run than " + file.front() + ": " +
                               differenza(indice.Contesto, p.Contesto));
        }
        const auto [it, nuovo] = perPosizione.try_emplace(p.Posizione, f);
        if (!nuovo)
            throw CommandError("merge: dataset " + voce(indice.Contesto, p.Posizione) + " is there twice: " +
                               it->second + " and " + f);
    }
    const size_t n = indice.Contesto.Elenco.size();
    if (perPosizione.size() != n) {
        std::string mancanti;
        size_t quanti = 0;
        for (uint64_t p = 0; p < n; ++p) {
            if (perPosizione.count(p)) continue;
            if (++quanti <= 10) mancanti += (quanti > 1 ? ", " : "") + voce(indice.Contesto, p);
        }
        if (quanti > 10) mancanti += ", ...";
        throw CommandError("merge: " + std::to_string(quanti) + " of " + std::to_string(n) +
                           " datasets have no partial result: " + mancanti);
    }
    for (auto& [posizione, f] : perPosizione) indice.File.push_back(std::move(f));
    return indice;
}
