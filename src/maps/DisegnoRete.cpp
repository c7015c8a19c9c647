#include "maps/DisegnoRete.h"

#include "maps/Pittura.h"
#include "base/NumberFormat.h"

#include <QPainter>
#include <QPolygon>

namespace {

template <typename Elemento>
void poligono(QPainter& painter, const Elemento& e, double scala)
{
    QPolygon p(4);
    for (int k = 0; k < 4; ++k)
        p.setPoint(k, NumberFormat::rnd(scala * e.Spigoli[size_t(k)].X), NumberFormat::rnd(scala * e.Spigoli[size_t(k)].Y));
    painter.drawPolygon(p);
}

} // namespace

void disegnaRete(QImage& image, const Rete& rete, double scala)
{
    if (image.isNull()) return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Pittura::coloreDaBGR(Pittura::Grigio), 1));
    painter.setBrush(Pittura::coloreDaBGR(Pittura::Grigio));
    for (const Ostacolo& o : rete.Ostacoli) poligono(painter, o, scala);
    painter.setPen(QPen(Pittura::coloreDaBGR(Pittura::Argento), 1));
    painter.setBrush(Pittura::coloreDaBGR(Pittura::Argento));
    for (const Arco& a : rete.Archi) poligono(painter, a, scala);
}

