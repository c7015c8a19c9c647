#include "cli/OpzioniCli.h"

int comandoZones(Sessione&, const OpzioniCli&, CliInterazione&) { throw UsageError("this command is not built yet"); }
