#pragma once

#include "analyses/Sessione.h"
#include "cli/OpzioniCli.h"

/// The "frequency" command. Returns the exit code; errors are thrown.
int comandoFrequency(Sessione& s, const OpzioniCli& o);
