#include "maps/GraficoFrequenze.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kTicks = 5;

QString etichetta(double v) { return QString::asprintf("%g", v); }

void allarga(double& minimo, double& massimo)
{
    if (minimo == massimo) {
        minimo -= 1;
        massimo += 1;
    }
}

} // namespace

AssiGrafico assiGraficoFrequenze(const std::vector<double>& valori, const std::vector<int32_t>& conteggi)
{
    AssiGrafico a;
    const size_t n = std::min(valori.size(), conteggi.size());
    if (n > 0) {
        a.XMin = a.XMax = valori[0];
        a.YMin = a.YMax = conteggi[0];
        for (size_t i = 1; i < n; ++i) {
            a.XMin = std::min(a.XMin, valori[i]);
            a.XMax = std::max(a.XMax, valori[i]);
            a.YMin = std::min(a.YMin, double(conteggi[i]));
            a.YMax = std::max(a.YMax, double(conteggi[i]));
        }
    }
    allarga(a.XMin, a.XMax);
    allarga(a.YMin, a.YMax);
    return a;
}

QImage disegnaGraficoFrequenze(const std::vector<double>& valori, const std::vector<int32_t>& conteggi, int larghezza,
                               int altezza)
{
    QImage img(std::max(larghezza, 1), std::max(altezza, 1), QImage::Format_RGB32);
    img.fill(Qt::white);
    const size_t n = std::min(valori.size(), conteggi.size());
    const AssiGrafico assi = assiGraficoFrequenze(valori, conteggi);
    const double xMin = assi.XMin, xMax = assi.XMax, yMin = assi.YMin, yMax = assi.YMax;

    QPainter p(&img);
    QFont titolo;
    titolo.setPixelSize(14);
    titolo.setBold(true);
    QFont testo;
    testo.setPixelSize(11);

    const QRect area(70, 40, std::max(larghezza - 70 - 25, 1), std::max(altezza - 40 - 55, 1));
    p.setFont(titolo);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 8, larghezza, 24), Qt::AlignCenter, "Frequency");

    p.setFont(testo);
    auto xPix = [&](double x) { return area.left() + (x - xMin) / (xMax - xMin) * area.width(); };
    auto yPix = [&](double y) { return area.bottom() - (y - yMin) / (yMax - yMin) * area.height(); };
    for (int i = 0; i < kTicks; ++i) {
        const double fx = xMin + (xMax - xMin) * i / (kTicks - 1);
        const double fy = yMin + (yMax - yMin) * i / (kTicks - 1);
        const int px = int(std::lround(xPix(fx)));
        const int py = int(std::lround(yPix(fy)));
        p.setPen(QColor(224, 224, 224));
        p.drawLine(px, area.top(), px, area.bottom());
        p.drawLine(area.left(), py, area.right(), py);
        p.setPen(Qt::black);
        // Centred under its tick, but kept inside the image: the last one would be cut.
        const QString testoX = etichetta(fx);
        const int mezza = p.fontMetrics().horizontalAdvance(testoX) / 2 + 1;
        const int centro = std::min(px, img.width() - 1 - mezza);
        p.drawText(QRect(centro - 40, area.bottom() + 4, 80, 16), Qt::AlignHCenter | Qt::AlignTop, testoX);
        p.drawText(QRect(area.left() - 66, py - 8, 60, 16), Qt::AlignRight | Qt::AlignVCenter, etichetta(fy));
    }
    p.setPen(QColor(128, 128, 128));
    p.drawRect(area);
    p.setPen(Qt::black);
    p.drawText(QRect(area.left(), area.bottom() + 24, area.width(), 20), Qt::AlignCenter, "Values");
    p.save();
    p.translate(14, area.center().y());
    p.rotate(-90);
    p.drawText(QRect(-area.height() / 2, -10, area.height(), 20), Qt::AlignCenter, "Frequency");
    p.restore();

    if (n > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(area.adjusted(-1, -1, 1, 1));
        QPainterPath linea;
        linea.moveTo(xPix(valori[0]), yPix(conteggi[0]));
        for (size_t i = 1; i < n; ++i) linea.lineTo(xPix(valori[i]), yPix(conteggi[i]));
        p.setPen(QPen(QColor::fromRgb(kColoreLineaFrequenze), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(linea);
    }
    return img;
}
