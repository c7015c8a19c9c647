#include "cli/ComandoConfronto.h"

#include "analyses/ConfrontoDesign.h"
#include "analyses/ReportConfronto.h"
#include "cli/CliInterazione.h"

#include <iostream>

int comandoCompare(Sessione& s, const OpzioniCli& o)
{
    OpzioniConfronto c;
    bool conA = false, conB = false;
    for (size_t i = 0; i < o.args.size(); ++i) {
        const std::string& a = o.args[i];
        const bool conValore = a == "--a" || a == "--b" || a == "--network-a" || a == "--network-b" || a == "--kind" ||
                               a == "--out";
        if (!conValore) throw UsageError("compare: unknown argument '" + a + "'");
        if (i + 1 >= o.args.size()) throw UsageError("compare: " + a + " needs a value");
        const std::string& v = o.args[++i];
        if (a == "--a") c.CartellaA = v, conA = true;
        else if (a == "--b") c.CartellaB = v, conB = true;
        else if (a == "--network-a") c.ReteA = v;
        else if (a == "--network-b") c.ReteB = v;
        else if (a == "--out") c.Uscita = v;
        else {
            if (v != "kestrel" && v != "ssam" && v != "fcd")
                throw UsageError("compare: --kind takes kestrel, ssam or fcd, not '" + v + "'");
            c.Tipo = v;
        }
    }
    if (!conA || !conB) throw UsageError("compare: both --a FOLDER and --b FOLDER are needed");
    const RisultatoConfronto r = eseguiConfronto(s, c);
    if (auto* cli = dynamic_cast<CliInterazione*>(s.Ui)) cli->finish();
    for (const std::string& saltato : r.Saltati) {
        const size_t tab = saltato.find('\t');
        std::cerr << "skipped (design " << saltato.substr(0, tab) << ") " << saltato.substr(tab + 1) << '\n';
    }
    const std::string cartella = cartellaUscitaConfronto(c);
    scriviConfronto(r, cartella);
    scriviReportConfronto(r, cartella);
    for (const std::string& riga : righeConfronto(r)) std::cout << riga << '\n';
    std::cout.flush();
    // As the multiple analysis: every output is written, but it leaves files out.
    return r.Saltati.empty() ? 0 : 3;
}
