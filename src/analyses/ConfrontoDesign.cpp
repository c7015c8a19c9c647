#include "analyses/ConfrontoDesign.h"

#include "analyses/Comandi.h"
#include "base/AtomicFile.h"
#include "base/Errors.h"
#include "engine/ScorrimentoIstanti.h"
#include "maps/MappeAree.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The session's source kind of a --kind value.
std::string tipoSorgente(const std::string& tipo)
{
    if (tipo == "kestrel") return "KESTREL";
    if (tipo == "ssam") return "SSAM";
    if (tipo == "fcd") return "SUMO";
    throw CommandError("Compare designs: the kind '" + tipo + "' cannot be read; use kestrel, ssam or fcd");
}

std::string senzaBarraFinale(std::string cartella)
{
    while (cartella.size() > 1 && cartella.back() == '/') cartella.pop_back();
    return cartella;
}

// Adds a dataset's total-energy map into its design's sum; grids of other sizes add over the
// cells they share.
void sommaMappa(MappaDesign& m, const Griglia& g)
{
    if (g.vuota()) return;
    const ValoriAree v = valoriEnergia(g);
    if (m.Dataset == 0 || m.Valori.empty()) {
        m.Righe = v.Righe;
        m.Colonne = v.Colonne;
        m.LatoArea = g.LatoArea;
        m.Valori.assign(size_t(m.Righe) * size_t(m.Colonne), 0.0);
    }
    for (int y = 0; y < std::min(m.Righe, v.Righe); ++y)
        for (int x = 0; x < std::min(m.Colonne, v.Colonne); ++x)
            m.Valori[size_t(y) * size_t(m.Colonne) + size_t(x)] += v.valore(Totale, y, x);
    m.Dataset += 1;
}

// The trajectory files of a design's folder, as the multiple analysis lists them; a design
// needs two at least.
std::vector<std::string> listaDesign(const std::string& cartella, const std::string& tipo, char scenario)
{
    const std::string lato = std::string("design ") + scenario;
    std::error_code errore;
    if (!fs::is_directory(cartella, errore))
        throw CommandError("Compare designs: " + lato + " folder '" + cartella + "' is not a folder");
    const std::vector<std::string> lista = elencaFileSorgente(cartella + "/", tipoSorgente(tipo));
    if (lista.empty())
        throw CommandError("Compare designs: " + lato + " folder '" + cartella + "' has no trajectory files");
    if (lista.size() < 2)
        throw CommandError("Compare designs: " + lato + " has 1 dataset ('" + lista.front() +
                           "'); at least 2 per design are needed");
    return lista;
}

// One design: its folder's first file sets kind, folder and list; its network (or none)
// replaces the other design's.
void eseguiDesign(Sessione& s, const std::string& cartella, const std::string& primoFile, const std::string& rete,
                  const std::string& tipo, char scenario, RisultatoConfronto& r)
{
    const std::string lato = std::string("design ") + scenario;
    s.Ui->stato("Design " + std::string(1, scenario) + ": " + cartella);
    const std::string primo = cartella + "/" + primoFile;
    if (tipo == "kestrel")
        caricaTraiettorieKestrel(s, primo);
    else if (tipo == "fcd")
        caricaTraiettorieFcd(s, primo);
    else
        caricaTraiettorieSsam(s, primo);
    if (rete.empty())
        s.Rete = ::Rete();
    else
        caricaRete(s, rete);

    // A stop asked for while the folder was being opened: the analysis would forget it.
    if (s.Campi.FermaAnalisi) {
        r.Interrotto = true;
        return;
    }
    MappaDesign& mappa = r.Mappe[scenario == 'A' ? 0 : 1];
    size_t analizzati = 0;
    const EsitoAnalisiMultipla esito = analisiMultiplaIndividuale(s, [&](const Sessione& sessione, const std::string& voce) {
        DatasetConfronto d;
        d.Scenario = scenario;
        d.File = voce;
        d.Metriche = metricheDataset(sessione.Risultati, passoDataset(sessione.Dataset.Istanti));
        r.Dataset.push_back(std::move(d));
        if (sessione.Imp.AnalisiAree) sommaMappa(mappa, sessione.Risultati.Griglia);
        ++analizzati;
    });
    // A file that could not be loaded is no replication: the multiple analysis skipped it.
    for (const FileScartato& f : esito.Scartati)
        r.Saltati.push_back(std::string(1, scenario) + "\t" + cartella + "/" + f.Voce + ": " + f.Motivo);
    if (esito.Fermata) {
        r.Interrotto = true;
        return;
    }
    if (analizzati < 2)
        throw CommandError("Compare designs: " + lato + " has " + std::to_string(analizzati) +
                           " dataset(s) that could be analysed; at least 2 per design are needed");
    for (double& v : mappa.Valori) v /= double(mappa.Dataset);
}

std::string campo(double v, NumberFormat::Format formato)
{
    return std::isfinite(v) ? NumberFormat::formatGeneral(v, formato) : std::string();
}

void aggiungiCampo(std::string& riga, const std::string& testo)
{
    riga += '\t';
    riga += testo;
}

} // namespace

std::vector<double> valoriMetrica(const RisultatoConfronto& r, char scenario, size_t k)
{
    std::vector<double> v;
    for (const DatasetConfronto& d : r.Dataset)
        if (d.Scenario == scenario) v.push_back(d.Metriche[k]);
    return v;
}

std::string cartellaUscitaConfronto(const OpzioniConfronto& o)
{
    if (!o.Uscita.empty()) return o.Uscita;
    const fs::path a = fs::path(senzaBarraFinale(o.CartellaA));
    const fs::path sopra = a.has_parent_path() ? a.parent_path() : fs::path(".");
    return (sopra / "Confronto").string();
}

RisultatoConfronto eseguiConfronto(Sessione& s, const OpzioniConfronto& o)
{
    tipoSorgente(o.Tipo);
    RisultatoConfronto r;
    const CampiImpostazioni& c = s.Campi;
    r.Impostazioni = {"Design A: " + o.CartellaA + (o.ReteA.empty() ? "" : " (network " + o.ReteA + ")"),
                      "Design B: " + o.CartellaB + (o.ReteB.empty() ? "" : " (network " + o.ReteB + ")"),
                      "Maximum distraction time [s]: " + c.TempoDistrazione_TXT,
                      "Drift angle [degrees]: " + c.Angolo_TXT,
                      "Drawing scale [px/m]: " + c.scala_TXT,
                      "Grid size [m]: " + c.LatoArea_TXT,
                      "Minimum energy [J]: " + c.LimiteEnergiaMinima_TXT};
    // Both folders are checked before the long runs start.
    const std::string cartellaA = senzaBarraFinale(o.CartellaA), cartellaB = senzaBarraFinale(o.CartellaB);
    const std::vector<std::string> listaA = listaDesign(cartellaA, o.Tipo, 'A');
    const std::vector<std::string> listaB = listaDesign(cartellaB, o.Tipo, 'B');
    eseguiDesign(s, cartellaA, listaA.front(), o.ReteA, o.Tipo, 'A', r);
    if (r.Interrotto) return r;
    eseguiDesign(s, cartellaB, listaB.front(), o.ReteB, o.Tipo, 'B', r);
    if (r.Interrotto) return r;
    r.Formato = s.Formato;

    const auto& nomi = nomiMetriche();
    for (size_t k = 0; k < NumeroMetriche; ++k) {
        const std::vector<double> a = valoriMetrica(r, 'A', k), b = valoriMetrica(r, 'B', k);
        try {
            r.Statistiche[k] = confrontaCampioni(a, b, nomi[k]);
        } catch (const CommandError&) {
            // The datasets are enough, but this metric is undefined in most of them (a mean
            // energy without collisions): its statistics stay empty.
            r.Statistiche[k] = soloMedie(a, b);
        }
    }
    return r;
}

const std::vector<std::string>& colonneConfronto()
{
    static const std::vector<std::string> colonne{"Metrica", "nA", "MediaA", "DevStdA", "nB", "MediaB",
                                                  "DevStdB", "Differenza", "IC95Inf", "IC95Sup", "t", "gdl",
                                                  "p", "g", "U", "pU"};
    return colonne;
}

std::vector<std::string> righeConfronto(const RisultatoConfronto& r)
{
    std::string intestazione = colonneConfronto().front();
    for (size_t c = 1; c < colonneConfronto().size(); ++c) aggiungiCampo(intestazione, colonneConfronto()[c]);
    std::vector<std::string> righe{intestazione};
    const auto& nomi = nomiMetriche();
    const NumberFormat::Format f = r.Formato;
    for (size_t k = 0; k < NumeroMetriche; ++k) {
        const StatisticheConfronto& s = r.Statistiche[k];
        std::string riga = nomi[k];
        riga += '\t';
        riga += std::to_string(s.nA);
        for (double v : {s.MediaA, s.DevStdA}) aggiungiCampo(riga, campo(v, f));
        riga += '\t';
        riga += std::to_string(s.nB);
        for (double v : {s.MediaB, s.DevStdB, s.Differenza, s.IC95Inf, s.IC95Sup, s.t, s.gdl, s.p, s.g, s.U, s.pU})
            aggiungiCampo(riga, campo(v, f));
        righe.push_back(riga);
    }
    return righe;
}

std::vector<std::string> righeDatasetConfronto(const RisultatoConfronto& r)
{
    std::string intestazione = "Scenario\tFile";
    for (const std::string& n : nomiMetriche()) aggiungiCampo(intestazione, n);
    std::vector<std::string> righe{intestazione};
    for (const DatasetConfronto& d : r.Dataset) {
        std::string riga(1, d.Scenario);
        aggiungiCampo(riga, d.File);
        for (double v : d.Metriche) aggiungiCampo(riga, campo(v, r.Formato));
        righe.push_back(riga);
    }
    return righe;
}

void scriviConfronto(const RisultatoConfronto& r, const std::string& cartella)
{
    createFolder(cartella);
    writeLinesAtomically(cartella + "/Confronto.txt", righeConfronto(r));
    writeLinesAtomically(cartella + "/Confronto - dataset.txt", righeDatasetConfronto(r));
}
