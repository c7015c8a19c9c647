#include "cli/ComandoInfo.h"

#include "analyses/Comandi.h"
#include "base/NumberFormat.h"

#include <iostream>

int comandoInfo(Sessione& s, const OpzioniCli& o)
{
    if (!o.args.empty()) throw UsageError("info takes no arguments");
    const StatoDataset& d = s.Dataset;
    std::string out;
    auto riga = [&out](const char* nome, const std::string& valore) {
        out += nome;
        out += '\t';
        out += valore;
        out += '\n';
    };
    riga("NomeDataset", d.NomeDataset);
    riga("CartellaDataset", d.CartellaDataset);
    riga("Istanti", std::to_string(d.Istanti.size()));
    riga("Osservazioni", std::to_string(d.osservazioni()));
    riga("Segnaposto", std::to_string(d.segnaposto()));
    riga("EstensioneX", NumberFormat::formatGeneral(d.EstensioneX, s.Formato));
    riga("EstensioneY", NumberFormat::formatGeneral(d.EstensioneY, s.Formato));
    riga("Ostacoli", std::to_string(s.Rete.Ostacoli.size()));
    riga("Archi", std::to_string(s.Rete.Archi.size()));
    out += "File";
    for (const std::string& nome : d.ListaFile) {
        out += '\t';
        out += nome;
    }
    out += '\n';
    std::cout << out << std::flush;
    return 0;
}

int comandoExportTable(Sessione& s, const OpzioniCli& o)
{
    if (o.args.size() != 1) throw UsageError("export-table takes one argument: the output file");
    esportaTabellaKestrel(s, o.args[0]);
    return 0;
}
