#include "analyses/Comandi.h"
#include "model/Errors.h"

void caricaDatasetDaLista(Sessione&, const std::string&) { throw CommandError("caricaDatasetDaLista is not built yet"); }
