#include "cli/ComandoAnalisi.h"

#include "analyses/Comandi.h"
#include "cli/CliInterazione.h"

#include <iostream>
#include <set>

int comandoSingle(Sessione& s, const OpzioniCli& o)
{
    std::optional<std::string> risultati, tabella;
    for (size_t i = 0; i < o.args.size(); ++i) {
        const std::string& a = o.args[i];
        if ((a == "--save-results" || a == "--save-table") && i + 1 >= o.args.size())
            throw UsageError("single: " + a + " needs a file name");
        if (a == "--save-results") risultati = o.args[++i];
        else if (a == "--save-table") tabella = o.args[++i];
        else throw UsageError("single: unknown argument '" + a + "'");
    }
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
    if (!o.args.empty()) throw UsageError("multiple: unknown argument '" + o.args.front() + "'");
    const EsitoAnalisiMultipla esito = analisiMultipla(s);
    if (auto* cli = dynamic_cast<CliInterazione*>(s.Ui)) cli->finish();
    // Once each: the occurrence tables of an individual run are written again for every dataset.
    std::set<std::string> elencati;
    for (const std::string& file : esito.FileScritti)
        if (elencati.insert(file).second) std::cout << file << '\n';
    std::cout.flush();
    for (const FileScartato& f : esito.Scartati)
        std::cerr << "skipped " << s.Dataset.CartellaDataset << '/' << f.Voce << ": " << f.Motivo << '\n';
    if (!esito.FileScritti.empty()) std::cerr << "Output folder: " << cartellaComune(esito.FileScritti) << '\n';
    std::cerr.flush();
    // Every output is written; a script still learns that the result leaves files out.
    return esito.Scartati.empty() ? 0 : 3;
}
