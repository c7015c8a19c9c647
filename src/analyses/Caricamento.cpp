#include "analyses/Comandi.h"
#include "model/Errors.h"

void caricaTraiettorieKestrel(Sessione&, const std::string&) { throw CommandError("not built yet"); }
void caricaTraiettorieSsam(Sessione&, const std::string&) { throw CommandError("not built yet"); }
void caricaRete(Sessione&, const std::string&) { throw CommandError("not built yet"); }
void esportaTabellaKestrel(const Sessione&, const std::string&) { throw CommandError("not built yet"); }
