#pragma once

#include "analyses/Sessione.h"
#include "cli/OpzioniCli.h"

/// The "frame" command: one replay picture, or numbered pictures of a time span. Returns the
/// exit code; errors are thrown.
int comandoFrame(Sessione& s, const OpzioniCli& o);
