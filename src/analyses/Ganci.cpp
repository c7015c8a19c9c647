#include "analyses/Ganci.h"

void salvaOccorrenze(Sessione&) {}
void salvaAreeImmaginiEMatrici(Sessione&, const std::string&) {}
