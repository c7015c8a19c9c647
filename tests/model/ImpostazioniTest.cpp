#include "model/Impostazioni.h"

#include <gtest/gtest.h>

TEST(ClasseEnergia, DefaultThresholdsBoundaryValueBelongsToUpperClass)
{
    ClassiEnergia k;
    struct ClassCase { double energy; int expected; };
    const ClassCase classes[] = {{2099.99, 0}, {2100, 1}, {499999, 8}, {500000, 9}, {-5, 0}, {1e9, 9}};
    for (const ClassCase& c : classes) EXPECT_EQ(ClasseEnergia(c.energy, k.SoglieEnergia), c.expected) << c.energy;
}
