#include "analyses/Comandi.h"
#include "model/Errors.h"

void analisiSingola(Sessione&) { throw CommandError("not built yet"); }
void analisiMultipla(Sessione&) { throw CommandError("not built yet"); }
