#pragma once

#include "analyses/Sessione.h"
#include "cli/OpzioniCli.h"

/// The "compare" command: two folders of replications, the comparison files and the report.
/// Returns the exit code; errors are thrown.
int comandoCompare(Sessione& s, const OpzioniCli& o);
