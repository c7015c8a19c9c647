#include "ui/CrispPixmap.h"

#include <algorithm>
#include <cmath>

QPixmap crispPixmap(const QImage& image, qreal devicePixelRatio)
{
    if (image.isNull()) return {};
    const qreal rapporto = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const int fattore = std::max(1, int(std::lround(rapporto)));
    QImage copia = fattore == 1 ? image : image.scaled(image.size() * fattore, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    copia.setDevicePixelRatio(rapporto);
    return QPixmap::fromImage(copia);
}
