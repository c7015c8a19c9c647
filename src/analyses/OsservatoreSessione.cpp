#include "analyses/OsservatoreSessione.h"

#include "maps/DisegnoRete.h"
#include "model/NumberFormat.h"

#include <QPainter>

namespace {

// A dot: a one-pixel-wide line from (px, py) to (px + 1, py + 1), px = round(scale * x).
void punto(QImage& image, PuntoF p, uint32_t colore, double scala)
{
    if (image.isNull()) return;
    const int px = NumberFormat::rnd(scala * p.X);
    const int py = NumberFormat::rnd(scala * p.Y);
    QPainter painter(&image);
    painter.setPen(QPen(coloreDaBGR(colore), 1));
    painter.drawLine(px, py, px + 1, py + 1);
}

} // namespace

void OsservatoreSessione::disegnaRete()
{
    if (!mS.Disegni.Disegno_IMG.isNull()) ::disegnaRete(mS.Disegni.Disegno_IMG, mS.Rete, mS.Imp.Scala);
    if (!mS.Disegni.Sbandamenti_IMG.isNull()) ::disegnaRete(mS.Disegni.Sbandamenti_IMG, mS.Rete, mS.Imp.Scala);
}

void OsservatoreSessione::puntoSbandamento(PuntoF p, uint32_t colore)
{
    punto(mS.Disegni.Sbandamenti_IMG, p, colore, mS.Imp.Scala);
}

void OsservatoreSessione::puntoEnergia(PuntoF p, uint32_t colore)
{
    punto(mS.Disegni.Disegno_IMG, p, colore, mS.Imp.Scala);
}

void OsservatoreSessione::disegnaAreeEnergia() {}
void OsservatoreSessione::disegnaAreeCollisioni() {}
void OsservatoreSessione::disegnaLegendaTipi() {}
void OsservatoreSessione::disegnaLegendaEnergia() {}
