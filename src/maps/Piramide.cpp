#include "maps/Piramide.h"
#include "base/NumberFormat.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace {

constexpr double kPasso = 0.0001;
constexpr long long kMaxPassi = 100000001;

QColor coloreBanda(size_t riga)
{
    switch (riga) {
    case 0: return QColor(0, 128, 0);
    case 1: return QColor(128, 128, 0);
    case 2: return QColor(191, 255, 0);
    case 3: return QColor(255, 255, 0);
    case 4: return QColor(255, 128, 0);
    default: return QColor(128, 128, 128);
    }
}

QPoint punto(double x, double y) { return QPoint(NumberFormat::rnd(x), NumberFormat::rnd(y)); }

} // namespace

GeometriaPiramide::GeometriaPiramide(int larghezza, int altezza)
{
    L = 20;
    R = larghezza - 20;
    T = 20;
    B = altezza - 20;
    Xc = (L + R) * 0.5;
    Area = (B - T) * ((R - L) * 0.5);
    kL = (Xc - L) / (T - B);
    kR = (R - Xc) / (B - T);
}

BandaPiramide cercaBanda(const GeometriaPiramide& g, double y, double xl, double xr, double area)
{
    auto banda = [&](long long k) {
        BandaPiramide b;
        b.passi = k;
        b.y1 = y - static_cast<double>(k) * kPasso;
        b.xl1 = (b.y1 - g.B) * g.kL + g.L;
        b.xr1 = (b.y1 - g.B) * g.kR + g.R;
        b.area = (y - b.y1) * ((b.xr1 - b.xl1) + (xr - xl)) * 0.5;
        return b;
    };
    const double minimo = area - 0.1;
    // The band's area grows with its height up to the apex, so the first step that reaches
    // the lower bound can be found by bisection instead of a million single steps.
    long long alto = static_cast<long long>(std::floor((y - g.T) / kPasso));
    if (alto > kMaxPassi) alto = kMaxPassi;
    if (alto < 1) alto = 1;
    BandaPiramide b = banda(1);
    if (b.area >= minimo) return b;
    b = banda(alto);
    if (b.area < minimo) return b;  // unreachable: the band takes what is left below the apex
    long long basso = 1;            // area(basso) < minimo <= area(alto)
    while (alto - basso > 1) {
        const long long medio = basso + (alto - basso) / 2;
        if (banda(medio).area >= minimo) alto = medio;
        else basso = medio;
    }
    return banda(alto);
}

void disegnaPiramide(QImage& img, int larghezza, int altezza, const std::vector<double>& percentuali)
{
    img = QImage(larghezza > 0 ? larghezza : 1, altezza > 0 ? altezza : 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    const GeometriaPiramide g(larghezza, altezza);
    if (!(g.B > g.T) || !(g.R > g.L)) return;  // too small to hold a triangle

    QPainter p(&img);
    double y = g.B, xl = g.L, xr = g.R;
    p.setPen(QPen(QColor(128, 128, 128), 1));
    for (size_t r = 0; r < percentuali.size(); ++r) {
        const BandaPiramide b = cercaBanda(g, y, xl, xr, percentuali[r] * g.Area * 0.01);
        p.setBrush(coloreBanda(r));
        const QPoint poligono[4] = {punto(xl, y), punto(b.xl1, b.y1), punto(b.xr1, b.y1), punto(xr, y)};
        p.drawPolygon(poligono, 4);
        xl = b.xl1;
        xr = b.xr1;
        y = b.y1;
    }
    p.setPen(QPen(QColor(128, 0, 0), 1));
    p.setBrush(QColor(255, 0, 0));
    const QPoint cima[3] = {punto(xl, y), punto(g.Xc, g.T), punto(xr, y)};
    p.drawPolygon(cima, 3);
}
