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

/// Elapsed time as a time of day, "hh:mm:ss" (whole seconds).
std::string formatDurata(std::chrono::steady_clock::duration elapsed);
