#pragma once

#include "analyses/Sessione.h"
#include "cli/OpzioniCli.h"

/// The "info" and "export-table" commands. Each returns the exit code; errors are thrown.
int comandoInfo(Sessione& s, const OpzioniCli& o);
int comandoExportTable(Sessione& s, const OpzioniCli& o);
