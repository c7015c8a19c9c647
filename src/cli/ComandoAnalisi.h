#pragma once

#include "analyses/Sessione.h"
#include "cli/OpzioniCli.h"

/// The "single" and "multiple" commands. Each returns the exit code; errors are thrown.
int comandoSingle(Sessione& s, const OpzioniCli& o);
int comandoMultiple(Sessione& s, const OpzioniCli& o);
