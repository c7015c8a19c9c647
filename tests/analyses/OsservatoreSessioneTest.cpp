#include "analyses/OsservatoreSessione.h"

#include <gtest/gtest.h>

// A dot is a one-pixel line from (round(scale x), round(scale y)) one pixel down and right.
TEST(OsservatoreSessione, DotsAtScaleInTheirColour)
{
    Sessione s;
    s.Imp.Scala = 2;
    s.Disegni.Disegno_IMG = QImage(40, 40, QImage::Format_ARGB32);
    s.Disegni.Disegno_IMG.fill(Qt::transparent);
    s.Disegni.Sbandamenti_IMG = s.Disegni.Disegno_IMG.copy();
    OsservatoreSessione o(s);
    o.puntoEnergia(PuntoF{10.25f, 5.0f}, 0x0000FF);       // 20.5 px rounds to 20
    o.puntoSbandamento(PuntoF{3.0f, 4.0f}, 0xFF0000);     // blue in 0x00BBGGRR
    const QImage& d = s.Disegni.Disegno_IMG;
    EXPECT_EQ(d.pixelColor(20, 10), QColor(255, 0, 0));
    EXPECT_EQ(d.pixelColor(21, 11), QColor(255, 0, 0));
    EXPECT_EQ(d.pixelColor(21, 10).alpha(), 0);
    EXPECT_EQ(s.Disegni.Sbandamenti_IMG.pixelColor(6, 8), QColor(0, 0, 255));
    EXPECT_EQ(d.pixelColor(6, 8).alpha(), 0);

    // Nothing to draw on before the drawings are prepared.
    Sessione vuota;
    OsservatoreSessione ov(vuota);
    ov.puntoEnergia(PuntoF{1, 1}, 0);
    EXPECT_TRUE(vuota.Disegni.Disegno_IMG.isNull());
}
