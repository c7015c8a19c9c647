#include "model/Geometria.h"

#include <gtest/gtest.h>

TEST(Geometria, CalcolaRettangoloAtHeadingZero)
{
    auto c = CalcolaRettangolo(PuntoF{10, 10}, 0, 4, 2);
    EXPECT_FLOAT_EQ(c[0].X, 14);
    EXPECT_FLOAT_EQ(c[0].Y, 10);
    EXPECT_FLOAT_EQ(c[1].X, 14);
    EXPECT_FLOAT_EQ(c[1].Y, 8);
    EXPECT_FLOAT_EQ(c[2].X, 10);
    EXPECT_FLOAT_EQ(c[2].Y, 8);
}
