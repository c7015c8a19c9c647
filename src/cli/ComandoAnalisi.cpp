#include "cli/ComandoAnalisi.h"

#include "analyses/Comandi.h"
#include "analyses/EsportazioneGis.h"
#include "cli/CliInterazione.h"

#include <iostream>
#include <optional>
#include <set>

namespace {

// --gis DIR, --crs EPSG:NNNN and --origin X0,Y0 of the analysis commands.
struct OpzioniGis {
    std::optional<std::string> Cartella, Crs, Origine;
};

// Reads the GIS option at args[i] (and its value); false when args[i] is no GIS option.
bool leggiOpzioneGis(const std::string& comando, const std::vector<std::string>& args, size_t& i, OpzioniGis& g)
{
    const std::string& a = args[i];
    std::optional<std::string>* campo =
        a == "--gis" ? &g.Cartella : a == "--crs" ? &g.Crs : a == "--origin" ? &g.Origine : nullptr;
    if (!campo) return false;
    if (i + 1 >= args.size()) throw UsageError(comando + ": " + a + " needs a value");
    *campo = args[++i];
    return true;
}

// Checks the frame and the folder before the analysis runs, and asks the command for the export.
void preparaGis(Sessione& s, const std::string& comando, const OpzioniGis& g)
{
    if (!g.Cartella) {
        if (g.Crs || g.Origine) throw UsageError(comando + ": --crs and --origin go with --gis DIR");
        return;
    }
    RichiestaGis r;
    r.Frame = scegliGeoriferimento(g.Crs, g.Origine, s.Rete.Localizzazione);
    verificaModuloGis();
    r.Cartella = *g.Cartella;
    verificaCartellaGis(r.Cartella);
    s.Gis = r;
    s.ConservaCollisioni = true;
}

} // namespace

int comandoSingle(Sessione& s, const OpzioniCli& o)
{
    std::optional<std::string> risultati, tabella;
    OpzioniGis gis;
    for (size_t i = 0; i < o.args.size(); ++i) {
        const std::string& a = o.args[i];
        if (leggiOpzioneGis("single", o.args, i, gis)) continue;
        if ((a == "--save-results" || a == "--save-table") && i + 1 >= o.args.size())
            throw UsageError("single: " + a + " needs a file name");
        if (a == "--save-results") risultati = o.args[++i];
        else if (a == "--save-table") tabella = o.args[++i];
        else throw UsageError("single: unknown argument '" + a + "'");
    }
    preparaGis(s, "single", gis);
    analisiSingola(s);
    // The progress line on stderr ends before the console text.
    if (auto* cli = dynamic_cast<CliInterazione*>(s.Ui)) cli->finish();
    for (const std::string& line : s.Console) std::cout << line << '\n';
    std::cout.flush();
    if (risultati) salvaRisultati(s, *risultati);
    if (tabella) salvaTabellaCollisioni(s, *tabella);
    return 0;
}

namespace {

// The folder that holds every file written: the longest folder prefix they share.
std::string cartellaComune(const std::vector<std::string>& file)
{
    std::string comune;
    for (size_t k = 0; k < file.size(); ++k) {
        const std::string cartella = file[k].substr(0, file[k].find_last_of('/') + 1);
        if (k == 0) {
            comune = cartella;
            continue;
        }
        size_t n = 0;
        while (n < comune.size() && n < cartella.size() && comune[n] == cartella[n]) ++n;
        comune = comune.substr(0, comune.rfind('/', n == 0 ? 0 : n - 1) + 1);
    }
    while (comune.size() > 1 && comune.back() == '/') comune.pop_back();
    return comune;
}

} // namespace

namespace {

// "K/N" with 1 <= K <= N.
Ripartizione leggiQuota(const std::string& testo)
{
    const size_t barra = testo.find('/');
    auto numero = [&](const std::string& t) {
        if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
        return std::stoi(t);
    };
    Ripartizione r;
    if (barra != std::string::npos) {
        r.K = numero(testo.substr(0, barra));
        r.N = numero(testo.substr(barra + 1));
    }
    if (barra == std::string::npos || r.K < 1 || r.N < 1 || r.K > r.N)
        throw UsageError("multiple: --shard takes K/N with 1 <= K <= N, not '" + testo + "'");
    return r;
}

// The files written, once each, on stdout; the skipped files and the output folder on stderr.
// `cartella` goes before the skipped files' list entries. The GIS files, in `cartellaGis` when
// given, are listed but go where --gis said, apart from the analysis's folder.
int riferisci(const EsitoAnalisiMultipla& esito, const std::string& cartella, const std::string& cartellaGis = {})
{
    // Once each: the occurrence tables of an individual run are written again for every dataset.
    std::set<std::string> elencati;
    for (const std::string& file : esito.FileScritti)
        if (elencati.insert(file).second) std::cout << file << '\n';
    std::cout.flush();
    for (const FileScartato& f : esito.Scartati)
        std::cerr << "skipped " << cartella << f.Voce << ": " << f.Motivo << '\n';
    std::vector<std::string> analisi;
    for (const std::string& file : esito.FileScritti)
        if (cartellaGis.empty() || file.rfind(cartellaGis + "/", 0) != 0) analisi.push_back(file);
    if (!analisi.empty()) std::cerr << "Output folder: " << cartellaComune(analisi) << '\n';
    std::cerr.flush();
    // Every output is written; a script still learns that the result leaves files out.
    return esito.Scartati.empty() ? 0 : 3;
}

} // namespace

int comandoMerge(Sessione& s, const OpzioniCli& o)
{
    if (o.traiettorieDate() > 0 || o.network || o.sumoNet || o.thresholds)
        throw UsageError("merge: the settings, network and thresholds come from the partial results; give none");
    std::vector<std::string> cartelle;
    std::optional<std::string> uscita;
    for (size_t i = 0; i < o.args.size(); ++i) {
        const std::string& a = o.args[i];
        if ((a == "--partial" || a == "--out") && i + 1 >= o.args.size())
            throw UsageError("merge: " + a + " needs a folder");
        if (a == "--partial") cartelle.push_back(o.args[++i]);
        else if (a == "--out") uscita = o.args[++i];
        else throw UsageError("merge: unknown argument '" + a + "'");
    }
    if (cartelle.empty()) throw UsageError("merge: give at least one --partial DIR");
    if (!uscita) throw UsageError("merge: give --out FOLDER");
    const EsitoAnalisiMultipla esito = unisciAnalisiParziali(s, cartelle, *uscita);
    if (auto* cli = dynamic_cast<CliInterazione*>(s.Ui)) cli->finish();
    // The shards' dataset folder may lie elsewhere: the skipped files go by their list entry.
    return riferisci(esito, "");
}

int comandoMultiple(Sessione& s, const OpzioniCli& o)
{
    std::optional<std::string> quota, parziali;
    OpzioniGis gis;
    for (size_t i = 0; i < o.args.size(); ++i) {
        const std::string& a = o.args[i];
        if (leggiOpzioneGis("multiple", o.args, i, gis)) continue;
        if ((a == "--shard" || a == "--partial") && i + 1 >= o.args.size())
            throw UsageError("multiple: " + a + " needs a value");
        if (a == "--shard") quota = o.args[++i];
        else if (a == "--partial") parziali = o.args[++i];
        else throw UsageError("multiple: unknown argument '" + a + "'");
    }
    const bool singolarmente = s.Campi.AnalizzaFileSingolarmente;
    if (parziali && singolarmente)
        throw UsageError("multiple: --partial goes with a pooled analysis; an individual analysis's shard writes "
                         "its datasets' folders and needs no merge");
    if (quota && !singolarmente && !parziali) throw UsageError("multiple: --shard needs --partial DIR");
    // The merge reads the partial results, which hold no collision points.
    if (parziali && gis.Cartella)
        throw UsageError("multiple: --gis goes with a whole pooled run or with --individually, not with --partial");
    preparaGis(s, "multiple", gis);
    EsitoAnalisiMultipla esito;
    if (quota || parziali) {
        Ripartizione r = quota ? leggiQuota(*quota) : Ripartizione{};
        if (parziali) r.CartellaParziali = *parziali;
        esito = analisiMultiplaRipartita(s, r);
    } else {
        esito = analisiMultipla(s);
    }
    if (auto* cli = dynamic_cast<CliInterazione*>(s.Ui)) cli->finish();
    return riferisci(esito, s.Dataset.CartellaDataset + "/", s.Gis ? s.Gis->Cartella : "");
}
