#include "TestSupport.h"

#include "base/Errors.h"
#include "model/Geometria.h"
#include "base/NumberFormat.h"
#include "readers/LettoreSsam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::string intestazione()
{
    std::string s;
    for (int k = 0; k < 15; ++k) s += "header " + std::to_string(k) + "\n";
    return s;
}

void spigoliUguali(const Veicolo& v, std::array<PuntoF, 4> attesi, const char* nome)
{
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v.Spigoli[k].X, attesi[k].X) << nome << " corner " << k;
        EXPECT_FLOAT_EQ(v.Spigoli[k].Y, attesi[k].Y) << nome << " corner " << k;
    }
}

} // namespace

TEST(LettoreSsam, ConvertsFrontAndRearPointsToScreenFootprints)
{
    const DatasetLetto r = leggiSsam(fixture("ssam_esempio.csv"), nullptr);
    EXPECT_EQ(r.Formato, NumberFormat::Comma);
    EXPECT_FALSE(r.Messaggio);
    EXPECT_DOUBLE_EQ(r.PassoTemporale, 0.5);
    const auto& ist = r.Dataset.Istanti;
    // Time lines 0, 0.5 and 2.0: instants 2 and 3 get placeholders at 1.0 and 1.5.
    ASSERT_EQ(ist.size(), 5u);
    EXPECT_EQ(ist[0].count(), 2);
    EXPECT_EQ(ist[1].count(), 1);
    EXPECT_EQ(ist[2].chiave(0), "-1");
    EXPECT_DOUBLE_EQ(ist[2].veicolo(0).Istante, 1.0);
    EXPECT_DOUBLE_EQ(ist[3].veicolo(0).Istante, 1.5);
    EXPECT_EQ(ist[4].chiave(0), "1");

    // Smallest raw X (5) lands on 10; Y is mirrored and the smallest corner Y lands on 20.
    const Veicolo& destra = ist[0].veicolo(0);
    EXPECT_EQ(destra.AngoloRotazione, 0);
    spigoliUguali(destra, {{{16, 41}, {20, 41}, {20, 39}, {16, 39}}}, "heading 0");
    const Veicolo& sinistra = ist[0].veicolo(1);
    EXPECT_EQ(sinistra.AngoloRotazione, 180);
    spigoliUguali(sinistra, {{{14, 29}, {10, 29}, {10, 31}, {14, 31}}}, "heading 180");
    const Veicolo& su = ist[1].veicolo(0);
    EXPECT_EQ(su.AngoloRotazione, 270);
    spigoliUguali(su, {{{26, 24}, {26, 20}, {24, 20}, {24, 24}}}, "heading 270");
    spigoliUguali(ist[4].veicolo(0), {{{16, 41}, {20, 41}, {20, 39}, {16, 39}}}, "later instant");

    EXPECT_EQ(destra.Identificativo, 1);
    EXPECT_EQ(destra.Corsia, 2);
    EXPECT_DOUBLE_EQ(destra.Velocita, 36);
    EXPECT_DOUBLE_EQ(destra.Accelerazione, 0.5);
    EXPECT_DOUBLE_EQ(destra.LunghezzaSagoma, 4);
    EXPECT_DOUBLE_EQ(destra.Larghezza, 2);
    EXPECT_DOUBLE_EQ(destra.Peso, 4 * 2 * 1.5 * 100);
    EXPECT_EQ(destra.Modello, "none");
    EXPECT_EQ(su.MinY, 20.0f);
    EXPECT_DOUBLE_EQ(r.Dataset.EstensioneX, 26 + 10);
    EXPECT_DOUBLE_EQ(r.Dataset.EstensioneY, 41 + 20);
}

TEST(LettoreSsam, XOffsetDependsOnTheSmallestRawX)
{
    struct Case {
        const char* riga;
        float minX;
    };
    const Case cases[] = {{"0,1,1,1,25,5,21,5,4,2,0,0", 10}, {"0,1,1,1,1,5,-3,5,4,2,0,0", 0}};
    CartellaTemporanea dir;
    for (const Case& c : cases) {
        const DatasetLetto r = leggiSsam(dir.scrivi("x.csv", intestazione() + "0\n" + c.riga + "\n"), nullptr);
        const Veicolo& v = r.Dataset.Istanti.at(0).veicolo(0);
        EXPECT_EQ(v.MinX, c.minX) << c.riga;
        EXPECT_DOUBLE_EQ(r.PassoTemporale, 0) << c.riga;  // one time line: the step is the first time
    }
}

TEST(LettoreSsam, RejectedFilesNameTheLine)
{
    CartellaTemporanea dir;
    const std::string riga = "0,1,1,1,25,5,21,5,4,2,0,0\n";
    struct Case {
        std::string testo;
        const char* expected;
    };
    const Case cases[] = {
        {"only\nfew\nlines\n", "this one has 3 lines"},
        {intestazione() + "\n0\n" + riga, "line 16"},
        {intestazione() + riga, "line 16"},
        {intestazione() + "0\n" + "0,1,1,1,25,5,21,5,4,2,veloce,0\n", "line 17, column 'speed': 'veloce' is not a valid number"},
        {intestazione() + "0\n" + "0,1,1,1,25,5,21,5,4\n", "line 17: a vehicle line needs 12 fields"},
        {intestazione() + "0\n" + "0,1,1,1,25,5,21,5,4,2,0,0,\n" + "0,5\n", "line 18: a vehicle line needs 12 fields, this one has 2"},
        {intestazione() + "0\n" + "0,1,1,1,25,5,21,5,4,2,0,0\n" + "0;5\n", "line 18, column 'time': '0;5'"},
    };
    for (const Case& c : cases) {
        const std::string m = messaggioParseError([&] { leggiSsam(dir.scrivi("bad.csv", c.testo), nullptr); });
        EXPECT_NE(m.find(c.expected), std::string::npos) << m;
    }
}

TEST(LettoreSsam, TrailingCommasAndBlankLinesAreAccepted)
{
    CartellaTemporanea dir;
    const std::string testo = intestazione() + "0\n0,1,1,1,25,5,21,5,4,2,0,0,,\n \t\n0.5\n0.5,1,1,1,26,5,22,5,4,2,0,0\n";
    const DatasetLetto r = leggiSsam(dir.scrivi("ok.csv", testo), nullptr);
    EXPECT_EQ(r.Dataset.Istanti.size(), 2u);
    EXPECT_EQ(r.Dataset.osservazioni(), 2);
}
