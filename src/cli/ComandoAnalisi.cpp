#include "cli/ComandoAnalisi.h"

#include "analyses/Comandi.h"
#include "cli/CliInterazione.h"

#include <iostream>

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

int comandoMultiple(Sessione& s, const OpzioniCli& o)
{
    if (!o.args.empty()) throw UsageError("multiple: unknown argument '" + o.args.front() + "'");
    analisiMultipla(s);
    return 0;
}
