#pragma once

// The main window's state that one run reads and writes, owned by a test.

#include "engine/AnalizzaDistrazione.h"

#include <string>
#include <vector>

struct StatoRun {
    StatoDataset dataset;
    Rete rete;
    CampiImpostazioni campi;
    Impostazioni imp;
    ClassiEnergia classi;
    RisultatiAnalisi risultati;
    std::vector<std::string> console;
    std::vector<RigaTabella> tabella = std::vector<RigaTabella>(1);

    /// A context over this state with the real projections.
    ContestoAnalisi contesto(Interazione& ui, OsservatoreRun& osservatore)
    {
        return contestoAnalisi(dataset, rete, campi, imp, classi, risultati, console, tabella, ui, osservatore);
    }
};
