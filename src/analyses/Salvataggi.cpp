#include "analyses/Comandi.h"
#include "model/Errors.h"

void salvaRisultati(const Sessione&, const std::string&) { throw CommandError("not built yet"); }
void salvaTabellaCollisioni(Sessione&, const std::string&) { throw CommandError("not built yet"); }
void salvaImmagini(const Sessione&, const std::string&) { throw CommandError("not built yet"); }
