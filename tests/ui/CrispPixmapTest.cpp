#include "ui/CrispPixmap.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// A white picture with a one-pixel black grid line every 5 pixels, like the area maps.
QImage griglia()
{
    QImage im(41, 21, QImage::Format_RGB32);
    im.fill(Qt::white);
    for (int x = 0; x < im.width(); x += 5)
        for (int y = 0; y < im.height(); ++y) im.setPixel(x, y, qRgb(0, 0, 0));
    return im;
}

// The pixmap as a screen of that ratio shows it: painted at the top left of a backing store
// whose painter works in logical pixels.
QImage sulloSchermo(const QPixmap& pixmap, qreal rapporto)
{
    const QSizeF logica = pixmap.deviceIndependentSize();
    QImage schermo(int(std::ceil(logica.width() * rapporto)), int(std::ceil(logica.height() * rapporto)),
                   QImage::Format_RGB32);
    schermo.setDevicePixelRatio(rapporto);
    schermo.fill(Qt::white);
    QPainter p(&schermo);
    p.drawPixmap(QPointF(0, 0), pixmap);
    p.end();
    return schermo;
}

// The widths, in device pixels, of the grey or black runs along the screen's middle row, and
// whether any pixel is neither white nor black (interpolated).
std::set<int> larghezzeLinee(const QImage& schermo, bool& sfumata)
{
    std::set<int> larghezze;
    sfumata = false;
    const int y = schermo.height() / 2;
    int corsa = 0;
    for (int x = 0; x < schermo.width(); ++x) {
        const int grigio = qGray(schermo.pixel(x, y));
        if (grigio != 0 && grigio != 255) sfumata = true;
        if (grigio < 128) {
            ++corsa;
        } else if (corsa > 0) {
            larghezze.insert(corsa);
            corsa = 0;
        }
    }
    if (corsa > 0) larghezze.insert(corsa);
    return larghezze;
}

} // namespace

TEST(CrispPixmap, GridLinesKeepOneWidthWithoutBlurAtEveryScale)
{
    struct Caso {
        qreal rapporto;
        int larghezza;  // of every line, in device pixels
    };
    const Caso casi[] = {{1.0, 1}, {1.25, 1}, {1.5, 2}, {2.0, 2}, {3.0, 3}};
    const QImage im = griglia();
    for (const Caso& c : casi) {
        const QPixmap pixmap = crispPixmap(im, c.rapporto);
        bool sfumata = false;
        EXPECT_EQ(larghezzeLinee(sulloSchermo(pixmap, c.rapporto), sfumata), std::set<int>{c.larghezza})
            << "ratio " << c.rapporto;
        EXPECT_FALSE(sfumata) << "ratio " << c.rapporto;
        // Whole ratios keep the picture's logical size, so layouts and pointer positions hold.
        if (c.rapporto == std::floor(c.rapporto)) {
            EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(im.size()));
        }
    }
    // What the fix is for: the toolkit's own scaling at 1.5 draws lines of two widths.
    bool sfumata = false;
    EXPECT_GT(larghezzeLinee(sulloSchermo(QPixmap::fromImage(im), 1.5), sfumata).size(), 1u);

    EXPECT_TRUE(crispPixmap(QImage(), 2.0).isNull());
}
