#pragma once

#include "analyses/Sessione.h"
#include "cli/CliInterazione.h"
#include "cli/OpzioniCli.h"

/// The "zones" command. Returns the exit code; errors are thrown.
int comandoZones(Sessione& s, const OpzioniCli& o, CliInterazione& ui);
