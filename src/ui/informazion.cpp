#include "ui/informazion.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

namespace {

const QColor Sfondo(240, 127, 0);

/// A road seen from above with one car and the three paths a distracted driver may take:
/// straight ahead and drifting by the same angle to either side.
void disegnaScena(QPainter& p, const QRect& area)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(area);

    // Sky-to-road shading in darker oranges, so the title stays on the plain background.
    QLinearGradient cielo(area.topLeft(), area.bottomLeft());
    cielo.setColorAt(0, QColor(200, 90, 0));
    cielo.setColorAt(1, Sfondo);
    p.fillRect(area, cielo);

    // Road: a band across the whole width with dashed lane lines.
    const int yStrada = area.top() + area.height() * 45 / 100;
    const int hStrada = area.height() * 40 / 100;
    const QRect strada(area.left(), yStrada, area.width(), hStrada);
    p.fillRect(strada, QColor(60, 60, 66));
    p.setPen(QPen(QColor(235, 235, 235), 3));
    p.drawLine(strada.left(), strada.top() + 3, strada.right(), strada.top() + 3);
    p.drawLine(strada.left(), strada.bottom() - 3, strada.right(), strada.bottom() - 3);
    QPen tratteggio(QColor(250, 250, 250), 3);
    tratteggio.setDashPattern({6, 5});
    p.setPen(tratteggio);
    const int yMezzeria = strada.center().y();
    p.drawLine(strada.left(), yMezzeria, strada.right(), yMezzeria);

    // The car in the lower lane, heading right.
    const int yCorsia = yMezzeria + hStrada / 4;
    const QRectF auto_(area.left() + 110, yCorsia - 14, 58, 28);
    const QPointF muso(auto_.right(), auto_.center().y());

    // Projected paths: a lantern-like beam straight ahead, two fainter ones at +/- 15 degrees.
    const double lunghezza = area.width() - muso.x() - 40;
    const double angoli[] = {-15, 0, 15};
    for (double gradi : angoli) {
        const double a = gradi * M_PI / 180.0;
        const double apertura = 5 * M_PI / 180.0;
        QPainterPath fascio(muso);
        fascio.lineTo(muso + QPointF(std::cos(a - apertura), std::sin(a - apertura)) * lunghezza);
        fascio.lineTo(muso + QPointF(std::cos(a + apertura), std::sin(a + apertura)) * lunghezza);
        fascio.closeSubpath();
        QLinearGradient luce(muso, muso + QPointF(std::cos(a), std::sin(a)) * lunghezza);
        const int alfa = gradi == 0 ? 170 : 90;
        luce.setColorAt(0, QColor(255, 240, 150, alfa));
        luce.setColorAt(1, QColor(255, 240, 150, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(luce);
        p.drawPath(fascio);
    }

    // A second car ahead in the other lane, where the left drift meets it.
    p.setBrush(QColor(30, 110, 200));
    p.setPen(QPen(QColor(20, 20, 20), 1.5));
    p.drawRoundedRect(QRectF(area.left() + 470, yMezzeria - hStrada / 4 - 13, 54, 26), 6, 6);

    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(auto_, 6, 6);
    p.setBrush(QColor(70, 70, 80));
    p.drawRoundedRect(QRectF(auto_.left() + 30, auto_.top() + 4, 14, auto_.height() - 8), 3, 3);

    // Warning marker where the drift would hit.
    const QPointF urto(area.left() + 470, yMezzeria - hStrada / 4);
    p.setBrush(QColor(220, 30, 30));
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(urto, 9, 9);
    p.restore();
}

}  // namespace

Tinformazioni::Tinformazioni(TMenuGEN* /*mainWindow*/, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("Tinformazioni");
    setWindowTitle("Lantern Pilot");
    setFixedSize(770, 380);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Sfondo);
    setPalette(pal);
    if (QScreen* schermo = QGuiApplication::primaryScreen())
        move(schermo->availableGeometry().center() - rect().center());
}

void Tinformazioni::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Sfondo);
    disegnaScena(p, QRect(0, 0, width(), 250));

    p.setPen(Qt::white);
    QFont titolo = font();
    titolo.setPixelSize(43);
    titolo.setBold(true);
    p.setFont(titolo);
    p.drawText(QRect(40, 262, width() - 80, 56), Qt::AlignLeft | Qt::AlignVCenter, "Lantern Pilot");

    QFont versione = font();
    versione.setPixelSize(16);
    p.setFont(versione);
    p.drawText(QRect(42, 322, width() - 80, 24), Qt::AlignLeft | Qt::AlignVCenter, "versione 20-10-2019");
}
