#pragma once

#include "analyses/Sessione.h"
#include "cli/OpzioniCli.h"

/// The "single", "multiple" and "merge" commands. Each returns the exit code; errors are thrown.
int comandoSingle(Sessione& s, const OpzioniCli& o);
int comandoMultiple(Sessione& s, const OpzioniCli& o);
/// The "merge" command: partial results of a sharded pooled analysis into one folder.
int comandoMerge(Sessione& s, const OpzioniCli& o);
