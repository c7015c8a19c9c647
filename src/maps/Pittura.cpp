#include "maps/Pittura.h"

#include "base/Errors.h"
#include "base/AtomicFile.h"

#include <QFont>
#include <QPen>

#include <cstdio>
#include <utility>

namespace Pittura {

QColor coloreDaBGR(uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {
// 96 dots per inch, so that a point size gives the same pixels on every platform.
constexpr int PuntiPerMetro = 3780;
} // namespace

bool troppoGrande(int larghezza, int altezza)
{
    return static_cast<long long>(larghezza) * altezza > PixelMassimi;
}

QImage immagineBianca(int larghezza, int altezza, Risoluzione risoluzione)
{
    if (larghezza <= 0 || altezza <= 0 || troppoGrande(larghezza, altezza)) return QImage();
    QImage image(larghezza, altezza, QImage::Format_RGB32);
    if (risoluzione == Risoluzione::Fissa) {
        image.setDotsPerMeterX(PuntiPerMetro);
        image.setDotsPerMeterY(PuntiPerMetro);
    }
    image.fill(Qt::white);
    return image;
}

QImage ridimensionata(const QImage& image, int larghezza, int altezza, Risoluzione risoluzione)
{
    QImage nuova = immagineBianca(larghezza, altezza, risoluzione);
    if (nuova.isNull() || image.isNull()) return nuova;
    QPainter p(&nuova);
    // Source: every pixel copied as it is, not blended.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image);
    return nuova;
}

void prepara(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
}

static QPen penna(uint32_t colore)
{
    QPen pen(coloreDaBGR(colore));
    pen.setWidth(1);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void riquadro(QPainter& p, int x1, int y1, int x2, int y2, uint32_t bordo, uint32_t riempimento)
{
    if (!p.isActive()) return;
    // Painted as plain spans (the same pixels as an aliased outlined rectangle, much faster
    // on large grids): the outline on both corner rows and columns, the fill inside.
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const QColor b = coloreDaBGR(bordo);
    if (x2 - x1 > 1 && y2 - y1 > 1) p.fillRect(QRect(QPoint(x1 + 1, y1 + 1), QPoint(x2 - 1, y2 - 1)), coloreDaBGR(riempimento));
    p.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y1)), b);
    p.fillRect(QRect(QPoint(x1, y2), QPoint(x2, y2)), b);
    p.fillRect(QRect(QPoint(x1, y1), QPoint(x1, y2)), b);
    p.fillRect(QRect(QPoint(x2, y1), QPoint(x2, y2)), b);
}

void poligono(QPainter& p, const std::array<QPoint, 4>& spigoli, uint32_t colore)
{
    if (!p.isActive()) return;
    p.setPen(penna(colore));
    p.setBrush(coloreDaBGR(colore));
    p.drawPolygon(spigoli.data(), int(spigoli.size()));
}

void linea(QPainter& p, int x1, int y1, int x2, int y2, uint32_t colore)
{
    if (!p.isActive()) return;
    p.setPen(penna(colore));
    p.drawLine(x1, y1, x2, y2);
}

namespace {

QFont fontTesti(int punti)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    font.setPointSize(punti < 1 ? 1 : punti);
    return font;
}

} // namespace

int larghezzaTesto(const std::string& text, int punti)
{
    // Measured on an image of the drawings' resolution, as testo() paints.
    const QImage dispositivo = immagineBianca(1, 1);
    const QFontMetrics metriche(fontTesti(punti), &dispositivo);
    return metriche.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop,
                                 QString::fromUtf8(text.data(), qsizetype(text.size())))
        .width();
}

int altezzaTesto(int punti)
{
    const QImage dispositivo = immagineBianca(1, 1);
    return QFontMetrics(fontTesti(punti), &dispositivo).height();
}

void testo(QPainter& p, int x, int y, const std::string& text, int punti, uint32_t colore)
{
    if (!p.isActive()) return;
    p.setFont(fontTesti(punti));
    p.setPen(coloreDaBGR(colore));
    p.drawText(QRect(x, y, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               QString::fromUtf8(text.data(), qsizetype(text.size())));
}

} // namespace Pittura

void salvaPng(const QImage& image, const std::string& path, QSize vuota)
{
    QImage daSalvare = image;
    if (daSalvare.isNull()) {
        if (!vuota.isValid() || vuota.isEmpty())
            throw IoError("Cannot write image '" + path + "': the drawing has no size (is a dataset loaded?)");
        daSalvare = QImage(vuota, QImage::Format_ARGB32);
        daSalvare.fill(Qt::transparent);
    }
    const std::string tmp = temporaryPathBeside(path);
    if (!daSalvare.save(QString::fromStdString(tmp), "PNG")) {
        std::remove(tmp.c_str());
        throw IoError("Cannot write image '" + path + "'");
    }
    moveIntoPlace(tmp, path);
}
