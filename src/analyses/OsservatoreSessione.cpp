#include "analyses/OsservatoreSessione.h"

#include "analyses/DipingiSessione.h"
#include "analyses/SalvaAree.h"
#include "maps/DisegnoRete.h"
#include "maps/Legende.h"

using Bersaglio = PitturaDifferita::Bersaglio;

void OsservatoreSessione::disegnaRete()
{
    const std::shared_ptr<const Rete> rete = reteDaDipingere(mS);
    const double scala = mS.Imp.Scala;
    dipingi(mS, Bersaglio::Disegno, [rete, scala](Sessione& s) { ::disegnaRete(s.Disegni.Disegno_IMG, *rete, scala); });
    dipingi(mS, Bersaglio::Sbandamenti,
            [rete, scala](Sessione& s) { ::disegnaRete(s.Disegni.Sbandamenti_IMG, *rete, scala); });
}

void OsservatoreSessione::puntoSbandamento(PuntoF p, uint32_t colore)
{
    dipingiPunto(mS, Bersaglio::Sbandamenti, mS.Imp.Scala, p, colore);
}

void OsservatoreSessione::puntoEnergia(PuntoF p, uint32_t colore)
{
    dipingiPunto(mS, Bersaglio::Disegno, mS.Imp.Scala, p, colore);
}

void OsservatoreSessione::aggiornaAreeEnergia() { DisegnaAreeEnergia(mS); }
void OsservatoreSessione::aggiornaAreeCollisioni() { DisegnaAreeCollisioni(mS); }

void OsservatoreSessione::aggiornaLegendaTipi()
{
    const double scala = mS.Imp.Scala;
    const std::string angolo = mS.Campi.Angolo_TXT;
    ridipingi(mS, Bersaglio::LegendaTipi,
            [scala, angolo](Sessione& s) { DisegnaLegendaTipi(s.Disegni.LegendaTipi_IMG, scala, angolo); });
}

void OsservatoreSessione::aggiornaLegendaEnergia()
{
    const double scala = mS.Imp.Scala;
    const std::array<double, 9> soglie = mS.Classi.SoglieEnergia;
    ridipingi(mS, Bersaglio::LegendaCollisioni,
            [scala, soglie](Sessione& s) { DisegnaLegendaEnergia(s.Disegni.LegendaCollisioni_IMG, scala, soglie); });
}
