#pragma once

// The session state that one run reads and writes, owned by a test, under the short names the
// run tests use.

#include "analyses/AnalizzaDistrazione.h"
#include "analyses/LetturaImpostazioni.h"
#include "analyses/Sessione.h"

#include <string>
#include <vector>

struct StatoRun {
    Sessione sessione;
    StatoDataset& dataset = sessione.Dataset;
    Rete& rete = sessione.Rete;
    CampiImpostazioni& campi = sessione.Campi;
    Impostazioni& imp = sessione.Imp;
    ClassiEnergia& classi = sessione.Classi;
    RisultatiAnalisi& risultati = sessione.Risultati;
    std::vector<std::string>& console = sessione.Console;
    TabellaCollisioni& tabella = sessione.Tabella_TXT;

    StatoRun() { sessione.Formato = NumberFormat::Comma; }  // as after a trajectory load
    StatoRun(const StatoRun&) = delete;
    StatoRun& operator=(const StatoRun&) = delete;

    /// A context over this state with the real projections.
    ContestoAnalisi contesto(Interazione& ui, OsservatoreRun& osservatore)
    {
        sessione.Ui = &ui;
        return creaContestoAnalisi(sessione, osservatore);
    }

    /// The run at `posizione`, after reading the distraction time, the grid size and the check
    /// boxes from the fields as a command does; the angle and the energy threshold stay as the
    /// test set them in `imp`.
    bool analizza(ContestoAnalisi& c, int posizione)
    {
        const Impostazioni letti = leggiImpostazioni(campi, sessione.Formato);
        const double angolo = imp.Angolo;
        const double limite = imp.LimiteEnergiaMinima;
        imp = letti;
        imp.Angolo = angolo;
        imp.LimiteEnergiaMinima = limite;
        return AnalizzaDistrazione(c, posizione);
    }
};
