#pragma once

#include "analyses/Sessione.h"
#include "cli/OpzioniCli.h"

/// The "zones" command. Returns the exit code; errors are thrown.
/// "zones": the grid files are read with the comma they are written with, unless a trajectory
/// option set the number format already.
int comandoZones(Sessione& s, const OpzioniCli& o);
