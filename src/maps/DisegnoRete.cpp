#include "maps/DisegnoRete.h"

#include "model/NumberFormat.h"

#include <QPainter>
#include <QPolygon>

namespace {

constexpr uint32_t kGrigio = 0x808080;
constexpr uint32_t kArgento = 0xC0C0C0;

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
    painter.setPen(QPen(coloreDaBGR(kGrigio), 1));
    painter.setBrush(coloreDaBGR(kGrigio));
    for (const Ostacolo& o : rete.Ostacoli) poligono(painter, o, scala);
    painter.setPen(QPen(coloreDaBGR(kArgento), 1));
    painter.setBrush(coloreDaBGR(kArgento));
    for (const Arco& a : rete.Archi) poligono(painter, a, scala);
}

QColor coloreDaBGR(uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
