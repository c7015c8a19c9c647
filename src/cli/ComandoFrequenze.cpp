#include "cli/ComandoFrequenze.h"

#include "analyses/Frequenze.h"

#include <iostream>

namespace {

// Picture sizes of the frequency window's pyramid and chart.
constexpr int kLarghezzaPiramide = 400, kAltezzaPiramide = 500;
constexpr int kLarghezzaGrafico = 600, kAltezzaGrafico = 400;

} // namespace

int comandoFrequency(Sessione& s, const OpzioniCli& o)
{
    std::string tabella;
    std::string soglie = "default";
    std::optional<std::string> salvaTutto;
    for (size_t i = 0; i < o.args.size(); ++i) {
        const std::string& a = o.args[i];
        if (a == "--thresholds" || a == "--save-all") {
            if (i + 1 >= o.args.size()) throw UsageError("option " + a + " needs a value");
            (a == "--thresholds" ? soglie : salvaTutto.emplace()) = o.args[++i];
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            throw UsageError("unknown option " + a + " of frequency");
        } else if (tabella.empty()) {
            tabella = a;
        } else {
            throw UsageError("frequency takes one table, not also '" + a + "'");
        }
    }
    if (tabella.empty()) throw UsageError("frequency needs the occurrence table to open");

    StatoFrequenze f;
    apriFrequenze(f, tabella, *s.Ui);
    if (soglie == "default") {
        soglieBaseFrequenze(f);
    } else if (soglie == "uniform") {
        soglieUniformiFrequenze(f);
    } else {
        // Split at ";" only: the comma is the decimal separator of these tables.
        f.Soglie_TAB.clear();
        size_t inizio = 0;
        while (true) {
            const size_t fine = soglie.find(';', inizio);
            RigaSoglia r;
            r.Soglia = soglie.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
            f.Soglie_TAB.push_back(r);
            if (fine == std::string::npos) break;
            inizio = fine + 1;
        }
    }
    analizzaFrequenze(f, kLarghezzaPiramide, kAltezzaPiramide);
    for (const std::string& riga : righeTabellaFrequenze(f)) std::cout << riga << '\n';
    std::cout.flush();
    if (salvaTutto) {
        // As typed into the save dialog, which adds the default extension when missing.
        std::string nome = *salvaTutto;
        if (nome.size() < 4 || nome.compare(nome.size() - 4, 4, ".png") != 0) nome += ".png";
        salvaTuttoFrequenze(f, nome, kLarghezzaGrafico, kAltezzaGrafico);
    }
    return 0;
}
