#include "cli/ComandoAnalisi.h"

#include "analyses/Comandi.h"
#include "analyses/EsportazioneGis.h"
#include "cli/CliInterazione.h"

#include <iostream>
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
    std::optional<std::string>* campo = a == "--gis" ? &g.Cartella : a == "--crs" ? &g.Crs : a == "--origin" ? &g.Origine : nullptr;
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

int comandoMultiple(Sessione& s, const OpzioniCli& o)
{
    OpzioniGis gis;
    for (size_t i = 0; i < o.args.size(); ++i)
        if (!leggiOpzioneGis("multiple", o.args, i, gis))
            throw UsageError("multiple: unknown argument '" + o.args[i] + "'");
    preparaGis(s, "multiple", gis);
    const EsitoAnalisiMultipla esito = analisiMultipla(s);
    if (auto* cli = dynamic_cast<CliInterazione*>(s.Ui)) cli->finish();
    // Once each: the occurrence tables of an individual run are written again for every dataset.
    std::set<std::string> elencati;
    for (const std::string& file : esito.FileScritti)
        if (elencati.insert(file).second) std::cout << file << '\n';
    std::cout.flush();
    for (const FileScartato& f : esito.Scartati)
        std::cerr << "skipped " << s.Dataset.CartellaDataset << '/' << f.Voce << ": " << f.Motivo << '\n';
    // The analysis's folder: the GIS files go where --gis said, apart from it.
    std::vector<std::string> analisi;
    for (const std::string& file : esito.FileScritti)
        if (!s.Gis || file.rfind(s.Gis->Cartella + "/", 0) != 0) analisi.push_back(file);
    if (!analisi.empty()) std::cerr << "Output folder: " << cartellaComune(analisi) << '\n';
    std::cerr.flush();
    // Every output is written; a script still learns that the result leaves files out.
    return esito.Scartati.empty() ? 0 : 3;
}
