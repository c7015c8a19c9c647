#include "analyses/Comandi.h"
#include "model/Errors.h"

void caricaDatasetDaLista(Sessione&, const std::string&) { throw CommandError("not built yet"); }
