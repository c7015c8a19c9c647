#include "analyses/OsservatoreSessione.h"

void OsservatoreSessione::disegnaRete() {}
void OsservatoreSessione::puntoSbandamento(PuntoF, uint32_t) {}
void OsservatoreSessione::puntoEnergia(PuntoF, uint32_t) {}
void OsservatoreSessione::disegnaAreeEnergia() {}
void OsservatoreSessione::disegnaAreeCollisioni() {}
void OsservatoreSessione::disegnaLegendaTipi() {}
void OsservatoreSessione::disegnaLegendaEnergia() {}
