#pragma once

#include "analyses/Sessione.h"
#include "engine/OsservatoreRun.h"
#include "engine/RunDistrazione.h"

#include <chrono>
#include <functional>
#include <string>

/// One dataset's analysis on the session: what the run reads (the settings the command parsed
/// into Sessione::Imp) and how it projects.
struct ContestoAnalisi {
    Sessione& S;
    OsservatoreRun& Osservatore;
    OpzioniMotore Motore = opzioniMotore();
    /// Current time, for the elapsed-time line.
    std::function<std::chrono::steady_clock::time_point()> Adesso = [] { return std::chrono::steady_clock::now(); };
    /// The step warning and the dataset name of the last dataset analysed: a pooled run's
    /// summary, written after the whole list, ends with them.
    std::string RigaPasso{};
    std::string UltimoDataset{};
};

/// How one dataset takes part in a run.
struct TurnoAnalisi {
    /// Its position in the file list (the step warning names it).
    int Posizione = 0;
    /// Start from empty accumulators and a new grid.
    bool Azzera = true;
    /// Write the summary now, averaged over `Divisore` datasets in a pooled run (over 1 otherwise).
    bool Riepilogo = true;
    int Divisore = 1;
};

ContestoAnalisi creaContestoAnalisi(Sessione& s, OsservatoreRun& osservatore);
/// The literal scans, sequentially: the reference of the indexed run.
void usaScansioniLetterali(ContestoAnalisi& c);

/// The distraction analysis of the loaded dataset at `posizione` (0-based) of the file list.
/// Resets the results at position 0 or when datasets are analysed individually, otherwise
/// adds to them; writes the summary after the last dataset of a pooled run (or after a
/// stopped one), then the table and the closing lines. Returns true when the user asked to
/// stop. Throws CommandError for a grid size the dataset cannot take.
bool AnalizzaDistrazione(ContestoAnalisi& c, int posizione);

/// One dataset's analysis as `turno` says; returns true when the user asked to stop.
bool analizzaTurno(ContestoAnalisi& c, const TurnoAnalisi& turno);

/// Where a turn's results come from: the step of the dataset's instants [s] and the walk
/// that adds the dataset to the results (true when the user asked to stop). A merge of
/// partial results gives recorded values; the analysis walks the loaded dataset.
struct CorsaTurno {
    double Passo = 0;
    std::function<bool(ContestoRun&)> Esegui;
};
/// analizzaTurno with the walk and the step given.
bool analizzaTurno(ContestoAnalisi& c, const TurnoAnalisi& turno, const CorsaTurno& corsa);
/// Empty accumulators and a new grid over the loaded dataset's extent, as a run's first
/// dataset starts them.
void azzeraAnalisi(ContestoAnalisi& c);
/// The summary of a pooled run over `analizzati` datasets, written once after its last
/// analysed dataset: the console becomes what that dataset's run writes as the list's last.
void concludiAnalisiCongiunta(ContestoAnalisi& c, int analizzati);

/// Elapsed time as a time of day, "hh:mm:ss" (whole seconds).
std::string formatDurata(std::chrono::steady_clock::duration elapsed);
