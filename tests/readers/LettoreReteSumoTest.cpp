#include "TestSupport.h"

#include "base/NumberFormat.h"
#include "readers/LettoreRete.h"
#include "readers/LettoreReteSumo.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(LettoreReteSumo, LanesMatchTheConvertersLinksInTheSameFrame)
{
    const Rete rete = leggiReteSumo(fixture("sumo/rotatoria.net.xml"));
    ASSERT_TRUE(rete.Localizzazione.has_value());
    const LocalizzazioneSumo& l = *rete.Localizzazione;
    // The frame the converters printed for this network.
    EXPECT_EQ(l.Cornice.XOff, 15.73);
    EXPECT_EQ(l.Cornice.YRif, 259.95);
    EXPECT_EQ(corniceReteSumo(fixture("sumo/rotatoria.net.xml")).YRif, 259.95);
    // <location> as written, for a later GIS export.
    EXPECT_EQ(l.NetOffsetX, -61.01);
    EXPECT_EQ(l.NetOffsetY, -24.77);
    EXPECT_EQ(l.ConvBoundary, (std::array<double, 4>{0, 0, 234.22, 234.22}));
    EXPECT_EQ(l.OrigBoundary[3], 258.99);
    EXPECT_EQ(l.ProjParameter, "!");

    // The converter's KESTREL network of the same file: the same links, corner by corner.
    const Rete convertita = leggiRete(fixture("sumo/rotatoria_rete.txt"), NumberFormat::Comma);
    ASSERT_EQ(rete.Archi.size(), convertita.Archi.size());
    for (size_t i = 0; i < rete.Archi.size(); ++i)
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(rete.Archi[i].Spigoli[k].X, convertita.Archi[i].Spigoli[k].X, 1e-3) << i << "/" << k;
            EXPECT_NEAR(rete.Archi[i].Spigoli[k].Y, convertita.Archi[i].Spigoli[k].Y, 1e-3) << i << "/" << k;
        }
    EXPECT_TRUE(rete.Ostacoli.empty());  // obstacles come only from polygons
}

TEST(LettoreReteSumo, PolygonEdgesBecomeThinObstaclesByType)
{
    struct Caso {
        const char* modifiche;
        std::vector<std::string> tipi;  // the obstacles' kinds in file order
    };
    const Caso casi[] = {
        // building: 4 edges of a closed ring; barrier.fence by its last part; barrier.wall is a
        // wall; natural.water is no kind.
        {"", {"rigido", "rigido", "rigido", "rigido", "elastico", "rigido"}},
        {"building=elastico,fence=none", {"elastico", "elastico", "elastico", "elastico", "rigido"}},
        {"barrier.fence=rigido,water=elastico", {"rigido", "rigido", "rigido", "rigido", "rigido", "rigido", "elastico",
                                                  "elastico", "elastico"}},
    };
    for (const Caso& c : casi) {
        const Rete rete = leggiReteSumo(fixture("sumo/rotatoria.net.xml"), fixture("sumo/poligoni_piccolo.add.xml"),
                                        tipiPoligoni(c.modifiche));
        std::vector<std::string> tipi;
        for (const Ostacolo& o : rete.Ostacoli) tipi.push_back(o.Tipo);
        EXPECT_EQ(tipi, c.tipi) << c.modifiche;
    }
    const Rete rete = leggiReteSumo(fixture("sumo/rotatoria.net.xml"), fixture("sumo/poligoni_piccolo.add.xml"));
    // The house's south wall runs east, 0.3 m thick about its edge: x + 15.73, 259.95 - y.
    const Ostacolo& sud = rete.Ostacoli[0];
    EXPECT_EQ(sud.Orientamento, 0);
    const float atteso[4][2] = {{15.73f, 259.8f}, {25.73f, 259.8f}, {25.73f, 260.1f}, {15.73f, 260.1f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(sud.Spigoli[k].X, atteso[k][0], 1e-4) << k;
        EXPECT_NEAR(sud.Spigoli[k].Y, atteso[k][1], 1e-4) << k;
    }
    // Northwards in SUMO is upwards on the drawing: 270 degrees; the closing edge runs south.
    EXPECT_EQ(rete.Ostacoli[1].Orientamento, 270);
    EXPECT_EQ(rete.Ostacoli[3].Orientamento, 90);
    EXPECT_EQ(rete.Ostacoli[4].Orientamento, 270);
}

TEST(LettoreReteSumo, MalformedInputIsNamed)
{
    EXPECT_THROW(tipiPoligoni("building"), CommandError);
    EXPECT_THROW(tipiPoligoni("building=morbido"), CommandError);
    CartellaTemporanea dir;
    const std::string rotta =
        dir.scrivi("rotta.net.xml", "<net>\n  <edge id=\"e\">\n    <lane id=\"e_0\" width=\"3\" shape=\"0,0 10,x\"/>\n");
    const std::string m = messaggioParseError([&] { leggiReteSumo(rotta); });
    EXPECT_NE(m.find("rotta.net.xml, line 3"), std::string::npos) << m;
    EXPECT_NE(m.find("'10,x' is not a point x,y"), std::string::npos) << m;
    // QString reads "inf" and "nan" as numbers; no width or point may be one.
    struct Caso {
        const char* lane;
        const char* motivo;
    };
    const Caso infiniti[] = {
        {"width=\"inf\" shape=\"0,0 10,0\"", "attribute 'width': 'inf' is not a valid number"},
        {"width=\"3\" shape=\"0,0 10,inf\"", "'10,inf' is not a point x,y"},
        {"width=\"3\" shape=\"nan,0 10,0\"", "'nan,0' is not a point x,y"},
    };
    for (const Caso& c : infiniti) {
        const std::string p = dir.scrivi("inf.net.xml", std::string("<net>\n  <edge id=\"e\">\n    <lane id=\"e_0\" ") +
                                                            c.lane + "/>\n  </edge>\n</net>\n");
        const std::string mi = messaggioParseError([&] { leggiReteSumo(p); });
        EXPECT_NE(mi.find(c.motivo), std::string::npos) << mi;
    }
    const std::string vuota = dir.scrivi("vuota.net.xml", "<net>\n</net>\n");
    EXPECT_NE(messaggioParseError([&] { leggiReteSumo(vuota); }).find("not a SUMO network"), std::string::npos);
}
