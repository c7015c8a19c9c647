#include "cli/OpzioniCli.h"

int comandoInfo(Sessione&, const OpzioniCli&) { throw UsageError("this command is not built yet"); }
int comandoExportTable(Sessione&, const OpzioniCli&) { throw UsageError("this command is not built yet"); }
