#include "cli/ComandoZone.h"

#include "analyses/AnalisiZone.h"
#include "analyses/Zone.h"

#include "base/Errors.h"
#include "base/NumberFormat.h"

#include <iostream>

int comandoZones(Sessione& s, const OpzioniCli& o)
{
    std::vector<std::string> posizionali;
    bool flussi = false;
    std::optional<std::string> salvaTabella;
    std::optional<std::string> esporta;
    for (size_t i = 0; i < o.args.size(); ++i) {
        const std::string& a = o.args[i];
        auto valore = [&]() {
            if (i + 1 >= o.args.size()) throw UsageError("zones: option " + a + " needs a value");
            return o.args[++i];
        };
        if (a == "--flow") flussi = true;
        else if (a == "--save-table") salvaTabella = valore();
        else if (a == "--export") esporta = valore();
        else if (a == "--grids") s.InsiemeGriglie = valore();
        else if (a.size() > 2 && a.compare(0, 2, "--") == 0) throw UsageError("zones: unknown option " + a);
        else posizionali.push_back(a);
    }
    if (posizionali.size() != 2) throw UsageError("zones needs ZONFILE and PREVIOUS_FOLDER");

    // Every grid file is written after a trajectory load, with the comma.
    if (o.traiettorieDate() == 0) s.Formato = NumberFormat::Comma;
    // The zone file sets grid size, scale and dT, read with the separator in force.
    importaZone(s, posizionali[0]);
    std::string cartella = posizionali[1];
    while (cartella.size() > 1 && cartella.back() == '/') cartella.pop_back();
    s.CartellaAnalisiPrecedente = cartella;
    s.CampiZone.AnalizzaFlussi = flussi;
    try {
        analizzaZone(s);
    } catch (const InsiemiGriglieMultipli& e) {
        throw CommandError(std::string(e.what()) + "; give one with --grids \"T  L.E\"");
    }

    if (salvaTabella) salvaTabellaZone(s, *salvaTabella);
    if (esporta) esportaTabellaZone(s, *esporta);
    if (!salvaTabella && !esporta) {
        for (const std::string& riga : righeEsportazioneZone(s)) std::cout << riga << '\n';
        std::cout.flush();
    }
    return 0;
}
