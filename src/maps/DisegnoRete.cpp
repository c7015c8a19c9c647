#include "maps/DisegnoRete.h"

void disegnaRete(QImage&, const Rete&, double) {}

QColor coloreDaBGR(uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
