#include "cli/OpzioniCli.h"

int comandoFrequency(Sessione&, const OpzioniCli&) { throw UsageError("this command is not built yet"); }
