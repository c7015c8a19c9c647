#include "model/Veicolo.h"

#include <gtest/gtest.h>

TEST(Veicolo, DefaultMassFromTheFootprint)
{
    struct Case { double len, wid, expected; };
    const Case cases[] = {{4.5, 1.8, 1215}, {12, 2.5, 43200}, {7, 2.5, 25200}, {6.99, 2.5, 6.99 * 2.5 * 1.5 * 100}};
    for (const Case& c : cases) {
        Veicolo v;
        v.LunghezzaSagoma = c.len;
        v.LarghezzaSagoma = c.wid;
        applicaPesoPredefinito(v);
        EXPECT_DOUBLE_EQ(v.Peso, c.expected);
    }
}
