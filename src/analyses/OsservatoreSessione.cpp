#include "analyses/OsservatoreSessione.h"

#include "analyses/SalvaAree.h"
#include "maps/DisegnoRete.h"
#include "maps/Legende.h"
#include "maps/Pittura.h"
#include "base/NumberFormat.h"

namespace {

// A dot: a one-pixel line from (px, py) to (px + 1, py + 1), px and py rounded half to even.
void punto(QImage& image, double scala, PuntoF p, uint32_t colore)
{
    if (image.isNull()) return;
    const int px = NumberFormat::rnd(scala * double(p.X));
    const int py = NumberFormat::rnd(scala * double(p.Y));
    QPainter painter(&image);
    Pittura::prepara(painter);
    Pittura::linea(painter, px, py, px + 1, py + 1, colore);
}

} // namespace

void OsservatoreSessione::disegnaRete()
{
    ::disegnaRete(mS.Disegni.Disegno_IMG, mS.Rete, mS.Imp.Scala);
    ::disegnaRete(mS.Disegni.Sbandamenti_IMG, mS.Rete, mS.Imp.Scala);
}

void OsservatoreSessione::puntoSbandamento(PuntoF p, uint32_t colore)
{
    punto(mS.Disegni.Sbandamenti_IMG, mS.Imp.Scala, p, colore);
}

void OsservatoreSessione::puntoEnergia(PuntoF p, uint32_t colore)
{
    punto(mS.Disegni.Disegno_IMG, mS.Imp.Scala, p, colore);
}

void OsservatoreSessione::aggiornaAreeEnergia() { DisegnaAreeEnergia(mS); }
void OsservatoreSessione::aggiornaAreeCollisioni() { DisegnaAreeCollisioni(mS); }

void OsservatoreSessione::aggiornaLegendaTipi()
{
    DisegnaLegendaTipi(mS.Disegni.LegendaTipi_IMG, mS.Imp.Scala, mS.Campi.Angolo_TXT);
}

void OsservatoreSessione::aggiornaLegendaEnergia()
{
    DisegnaLegendaEnergia(mS.Disegni.LegendaCollisioni_IMG, mS.Imp.Scala, mS.Classi.SoglieEnergia);
}
