#include "TestSupport.h"

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "readers/LettoreRete.h"

#include <gtest/gtest.h>

TEST(LettoreRete, ObstaclesAndLinksInFileOrder)
{
    const Rete rete = leggiRete(fixture("rete.txt"), NumberFormat::Comma);
    // "Rigido" with a capital letter and unknown kinds are skipped; keys are positions per kind.
    ASSERT_EQ(rete.Ostacoli.size(), 3u);
    ASSERT_EQ(rete.Archi.size(), 2u);
    struct Case {
        const char* tipo;
        double orientamento;
    };
    const Case cases[] = {{"elastico", 40}, {"rigido", 330}, {"elastico", 360}};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(rete.Ostacoli[k].Tipo, cases[k].tipo) << "obstacle " << k;
        EXPECT_DOUBLE_EQ(rete.Ostacoli[k].Orientamento, cases[k].orientamento) << "obstacle " << k;
    }
    const Ostacolo& o = rete.Ostacoli[1];
    EXPECT_FLOAT_EQ(o.Spigoli[1].X, 6.5f);
    EXPECT_EQ(o.MinX, 5.0f);
    EXPECT_EQ(o.MaxX, 6.5f);
    EXPECT_EQ(o.MinY, 3.0f);
    EXPECT_EQ(o.MaxY, 4.0f);
    const Arco& a = rete.Archi[1];
    EXPECT_FLOAT_EQ(a.Spigoli[0].X, 10.25f);
    EXPECT_FLOAT_EQ(a.Spigoli[0].Y, 3.75f);
    EXPECT_EQ(a.MaxX, 20.0f);
    EXPECT_EQ(a.MaxY, 10.0f);
}

TEST(LettoreRete, BadLinesNameFileLineAndReason)
{
    CartellaTemporanea dir;
    const std::string h = "RETE\n";
    struct Case {
        const char* righe;
        const char* expected;
    };
    const Case cases[] = {
        {"rigido\t0\t0\t1\t0\t1\t1\t0\t1\n", "line 2: a 'rigido' line needs 10 fields, this one has 9"},
        {"arco\t0\t0\t1\t0\t1\t1\t0\n", "line 2: a 'arco' line needs 9 fields, this one has 8"},
        {"arco\t0\t0\t1\t0\t1\t1\t0\t1\n\nelastico\t0\t0\t1.5\t0\t1\t1\t0\t1\t0\n",
         "line 4, column 'field 3 (corner 1 X)': '1.5' is not a valid number"},
        {"rigido\t0\t0\t1\t0\t1\t1\t0\t1\tnord\n", "line 2, column 'field 9 (orientation)': 'nord'"},
    };
    for (const Case& c : cases) {
        const std::string m = messaggioParseError([&] { leggiRete(dir.scrivi("rete.txt", h + c.righe), NumberFormat::Comma); });
        EXPECT_NE(m.find("rete.txt, " + std::string(c.expected)), std::string::npos) << m;
    }
    EXPECT_THROW(leggiRete(dir.path().string() + "/manca.txt", NumberFormat::Comma), IoError);
}

TEST(LettoreRete, NumbersFollowTheGivenFormat)
{
    CartellaTemporanea dir;
    const std::string p = dir.scrivi("rete.txt", "RETE\r\narco\t0.5\t0\t1\t0\t1\t1\t0\t1\r\n");
    EXPECT_FLOAT_EQ(leggiRete(p, NumberFormat::Point).Archi.at(0).Spigoli[0].X, 0.5f);
    EXPECT_THROW(leggiRete(p, NumberFormat::Comma), ParseError);
}
