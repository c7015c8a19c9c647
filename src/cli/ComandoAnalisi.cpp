#include "cli/OpzioniCli.h"

int comandoSingle(Sessione&, const OpzioniCli&) { throw UsageError("this command is not built yet"); }
int comandoMultiple(Sessione&, const OpzioniCli&) { throw UsageError("this command is not built yet"); }
