#pragma once

#include "engine/OsservatoreRun.h"
#include "model/Impostazioni.h"
#include "model/Interazione.h"
#include "model/Rete.h"
#include "model/RisultatiAnalisi.h"
#include "model/StatoDataset.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class IndiceIstanti;
class IndiceOstacoli;

/// The projections the run calls, given the search indexes the run builds once over its
/// dataset and obstacles; tests replace them with fakes.
using FunzioneProiettaVeicolo = std::function<bool(const ListeIstanti&, int i, int j, double alfa, double T,
                                                   TCollisione&, const IndiceIstanti*)>;
using FunzioneProiettaVersoOstacoli =
    std::function<bool(const ListeIstanti&, const std::vector<Ostacolo>&, double alfa, double T, int i, int j,
                       TCollisione&, const IndiceOstacoli*, const IndiceIstanti*)>;

/// Everything one analysis run reads and writes: the main window's state, its console memo
/// and collision table, progress and event processing, and what is to be drawn.
struct ContestoAnalisi {
    StatoDataset& Dataset;
    const ::Rete& Rete;
    /// The field texts (TempoDistrazione_TXT, LatoArea_TXT) and the flags; FermaAnalisi may
    /// be ticked while the user side processes events.
    CampiImpostazioni& Campi;
    /// Angolo, LimiteEnergiaMinima and Scala as the command parsed them; the run stores
    /// TempoDistrazione and LatoArea.
    Impostazioni& Imp;
    const ClassiEnergia& Classi;
    RisultatiAnalisi& Risultati;
    std::vector<std::string>& Console;
    /// Tabella_TXT: the rows shown under the column captions.
    std::vector<RigaTabella>& Tabella;
    Interazione& Ui;
    OsservatoreRun& Osservatore;
    FunzioneProiettaVeicolo ProiettaVeicolo;
    FunzioneProiettaVersoOstacoli ProiettaVersoOstacoli;
    /// Current time, for the elapsed-time line.
    std::function<std::chrono::steady_clock::time_point()> Adesso = [] { return std::chrono::steady_clock::now(); };
    /// Threads that compute the projections: 0 for every core, 1 for the sequential walk.
    /// With more than one, the two projections are called from several threads at once and
    /// must only read their arguments and write the record they are given; their results
    /// are still applied in list order, so every output is the same as the sequential walk's.
    unsigned Paralleli = 0;
};

/// Builds a context whose projections are the real ones.
ContestoAnalisi contestoAnalisi(StatoDataset& dataset, const ::Rete& rete, CampiImpostazioni& campi,
                                Impostazioni& imp, const ClassiEnergia& classi, RisultatiAnalisi& risultati,
                                std::vector<std::string>& console, std::vector<RigaTabella>& tabella,
                                Interazione& ui, OsservatoreRun& osservatore);

/// Makes the run use the literal scans of every vehicle and obstacle, sequentially: the
/// reference the indexed run is compared with (identical results, much slower).
void usaScansioniLetterali(ContestoAnalisi& c);

/// The distraction analysis of the loaded dataset at `posizione` (0-based) of the file list.
/// Resets the results at position 0 or when datasets are analysed individually, otherwise
/// adds to them; writes the summary after the last dataset of a pooled run (or after a
/// stopped one), then the table and the closing lines. Throws a CommandError naming the
/// field when the distraction time or the grid size text is not a number.
void AnalizzaDistrazione(ContestoAnalisi& c, int posizione);

/// Parses a field text with the process-wide number format; a text that is not a number
/// throws a CommandError naming the field's caption and the text.
double leggiCampoNumerico(const std::string& testo, const std::string& didascalia);

/// Elapsed time as a time of day, "hh:mm:ss" (whole seconds).
std::string formatDurata(std::chrono::steady_clock::duration elapsed);
