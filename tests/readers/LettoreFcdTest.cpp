#include "TestSupport.h"

#include "readers/GzipSource.h"
#include "readers/LettoreFcd.h"
#include "readers/TipiVeicoloSumo.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>

namespace {

OpzioniSimulatore conTipi()
{
    OpzioniSimulatore o;
    o.FileTipi = {fixture("sumo/tipi_piccolo.rou.xml")};
    return o;
}

const Veicolo& veicolo(const DatasetLetto& d, size_t istante, size_t k) { return d.Dataset.Istanti[istante].Voci[k].V; }

std::string gzip(const std::string& testo)
{
    uLongf n = compressBound(uLong(testo.size())) + 64;
    std::string out(n, '\0');
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(testo.data()));
    z.avail_in = uInt(testo.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

} // namespace

TEST(LettoreFcd, BuildsInstantsFromTheFirstTimestepWithVehiclesSkippingPersons)
{
    const DatasetLetto r = leggiFcd(fixture("sumo/fcd_piccolo.xml"), conTipi());
    const StatoDataset& d = r.Dataset;
    // Times count from 10.5 s: 0, 0.5, (1.0 empty: a placeholder), 1.5.
    EXPECT_EQ(r.PassoTemporale, 0.5);
    ASSERT_EQ(d.Istanti.size(), 4u);
    EXPECT_EQ(d.Istanti[0].count(), 1);
    EXPECT_EQ(d.Istanti[1].count(), 2);
    EXPECT_EQ(d.Istanti[2].chiave(0), "-1");
    EXPECT_EQ(d.Istanti[2].veicolo(0).Istante, 1.0);
    EXPECT_EQ(d.Istanti[3].count(), 3);
    EXPECT_EQ(veicolo(r, 3, 0).Istante, 1.5);
    EXPECT_FALSE(r.Messaggio.has_value());
    // Numbers in order of first appearance; the SUMO ids beside them.
    EXPECT_EQ(d.Istanti[1].chiave(1), "2");
    EXPECT_EQ(d.Istanti[3].chiave(0), "3");
    EXPECT_EQ(veicolo(r, 3, 1).Identificativo, 2);
    EXPECT_EQ(d.NomiVeicoli, (std::vector<std::string>{"veh.a", "bici", "camion", "ignoto"}));
    // km/h, the lane index + 1, the type as model.
    EXPECT_DOUBLE_EQ(veicolo(r, 0, 0).Velocita, 36.0);
    EXPECT_EQ(veicolo(r, 1, 1).Corsia, 2);
    EXPECT_EQ(veicolo(r, 0, 0).Accelerazione, 1.5);
    EXPECT_EQ(veicolo(r, 3, 0).Modello, "tir");
}

TEST(LettoreFcd, SizesFromVTypesClassDefaultsOrFiveByOnePointEight)
{
    const DatasetLetto r = leggiFcd(fixture("sumo/fcd_piccolo.xml"), conTipi());
    struct Caso {
        size_t istante, k;
        double lunghezza, larghezza, peso;
    };
    const Caso casi[] = {
        {0, 0, 4.5, 1.8, 4.5 * 1.8 * 1.5 * 100},    // its vType
        {1, 1, 1.6, 0.65, 1.6 * 0.65 * 1.5 * 100},  // SUMO's built-in bicycle type
        {3, 0, 7.1, 2.4, 7.1 * 2.4 * 4 * 360},      // vClass truck without sizes: heavy
        {3, 2, 5.0, 1.8, 5.0 * 1.8 * 1.5 * 100},    // a type defined nowhere
    };
    for (const Caso& c : casi) {
        const Veicolo& v = veicolo(r, c.istante, c.k);
        EXPECT_EQ(v.LunghezzaSagoma, c.lunghezza) << c.istante << "/" << c.k;
        EXPECT_EQ(v.LarghezzaSagoma, c.larghezza) << c.istante << "/" << c.k;
        EXPECT_DOUBLE_EQ(v.Peso, c.peso) << c.istante << "/" << c.k;
    }
    const TipiVeicoloSumo tipi({fixture("sumo/tipi_piccolo.rou.xml")});
    EXPECT_EQ(tipi.tipo("furgone").Lunghezza, 6.0);   // its own length
    EXPECT_EQ(tipi.tipo("furgone").Larghezza, 2.16);  // its vClass width
    EXPECT_EQ(tipi.tipo("furgone").Massa, 2600);
    EXPECT_EQ(tipi.tipo("suv").Massa, 1850);  // the converters' parameter
    EXPECT_EQ(tipi.tipo("auto").Massa, 0);
}

TEST(LettoreFcd, FootprintFromTheFrontBumperInTheNetworkFrameOrOwnBounds)
{
    OpzioniSimulatore o = conTipi();
    o.Cornice = CorniceSumo{5, 200};
    const DatasetLetto r = leggiFcd(fixture("sumo/fcd_piccolo.xml"), o);
    // veh.a heads east (SUMO angle 90: heading 0), front at (100, 50): x + 5, 200 - y.
    const Veicolo& a = veicolo(r, 0, 0);
    EXPECT_EQ(a.AngoloRotazione, 0);
    const float atteso[4][2] = {{100.5f, 150.9f}, {105.0f, 150.9f}, {105.0f, 149.1f}, {100.5f, 149.1f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(a.Spigoli[k].X, atteso[k][0], 1e-4) << k;
        EXPECT_NEAR(a.Spigoli[k].Y, atteso[k][1], 1e-4) << k;
    }
    // SUMO angle 0 (north) is 270 in the Y-down frame, 180 (south) is 90, 270 (west) is 180.
    EXPECT_EQ(veicolo(r, 1, 1).AngoloRotazione, 270);
    EXPECT_EQ(veicolo(r, 3, 0).AngoloRotazione, 90);
    EXPECT_EQ(veicolo(r, 3, 2).AngoloRotazione, 180);

    // Without a network: 3 m of margin, then 10 m in X and 20 m in Y from the footprints.
    const DatasetLetto proprio = leggiFcd(fixture("sumo/fcd_piccolo.xml"), conTipi());
    float minX = 1e9f, minY = 1e9f;
    for (const auto& l : proprio.Dataset.Istanti)
        for (const Voce& v : l.Voci)
            if (v.V.Identificativo > 0) minX = std::min(minX, v.V.MinX), minY = std::min(minY, v.V.MinY);
    EXPECT_NEAR(minX, 13.0f, 1e-4);  // the truck's side at x = 58.8
    EXPECT_NEAR(minY, 23.0f, 1e-4);  // the bicycle's front at y = 62
    // veh.a's front at x = 105 is the farthest point; 10 m are added after the extents.
    EXPECT_NEAR(proprio.Dataset.EstensioneX, (105 - 58.8) + 13 + 10, 1e-4);
}

TEST(LettoreFcd, GzipByContentReadsAsThePlainFile)
{
    CartellaTemporanea dir;
    const std::string testo = leggiFile(fixture("sumo/fcd_piccolo.xml"));
    // A compressed file without ".gz" in its name is still told by its first bytes.
    const std::string compresso = dir.scrivi("fcd_compresso.xml", gzip(testo));
    const std::string semplice = dir.scrivi("fcd_semplice.xml", testo);
    EXPECT_EQ(impronta(leggiFcd(compresso, conTipi())), impronta(leggiFcd(semplice, conTipi())));
    // Two gzip members one after the other are one stream.
    const size_t meta = testo.size() / 2;
    const std::string doppio = dir.scrivi("doppio.xml.gz", gzip(testo.substr(0, meta)) + gzip(testo.substr(meta)));
    EXPECT_EQ(impronta(leggiFcd(doppio, conTipi())), impronta(leggiFcd(semplice, conTipi())));
}

TEST(LettoreFcd, MalformedFilesNameFileLineAndReason)
{
    struct Caso {
        const char* file;
        const char* dove;
        const char* motivo;
    };
    const Caso casi[] = {
        {"fcd_troncato.xml", "line 10", "truncated"},
        {"fcd_tempi_indietro.xml", "line 9", "timestep 0.50 is not after"},
        {"fcd_senza_x.xml", "line 5", "without its 'x' attribute"},
        {"fcd_senza_y.xml", "line 7", "without its 'y' attribute"},
        {"fcd_testo_in_numero.xml", "line 4", "'venti' is not a valid number"},
        {"fcd_gzip_ignoto.xml.gz", "byte 1", "not valid gzip data"},
        {"fcd_gzip_troncato.xml.gz", "byte 106", "truncated"},
        {"fcd_zip.xml", "byte 0", "neither XML nor gzip-compressed XML (it starts with the bytes 50 4B 03 04)"},
    };
    for (const Caso& c : casi) {
        const std::string path = fixture(std::string("malformed/") + c.file);
        const std::string m = messaggioParseError([&] { leggiFcd(path, {}); });
        EXPECT_NE(m.find(path + ", " + c.dove), std::string::npos) << m;
        EXPECT_NE(m.find(c.motivo), std::string::npos) << m;
    }
    // A vType file with a size that is no number fails before the trajectories are read.
    CartellaTemporanea dir;
    OpzioniSimulatore o;
    o.FileTipi = {dir.scrivi("t.rou.xml", "<routes>\n  <vType id=\"a\" length=\"lungo\"/>\n</routes>\n")};
    const std::string m = messaggioParseError([&] { leggiFcd(fixture("sumo/fcd_piccolo.xml"), o); });
    EXPECT_NE(m.find("t.rou.xml, line 2"), std::string::npos) << m;
    EXPECT_NE(m.find("'lungo' is not a valid number"), std::string::npos) << m;
    // Nor may a size be infinite.
    o.FileTipi = {dir.scrivi("inf.rou.xml", "<routes>\n  <vType id=\"a\" length=\"inf\"/>\n</routes>\n")};
    const std::string mi = messaggioParseError([&] { leggiFcd(fixture("sumo/fcd_piccolo.xml"), o); });
    EXPECT_NE(mi.find("vType attribute 'length': 'inf' is not a valid number"), std::string::npos) << mi;
    EXPECT_THROW(leggiFcd(dir.path().string() + "/manca.xml", {}), IoError);
}

TEST(LettoreFcd, PaddedAndSignedNumbersReadAsThePlainOnes)
{
    CartellaTemporanea dir;
    auto fcd = [&](const char* nome, const char* x, const char* y) {
        return dir.scrivi(nome, std::string("<fcd-export>\n  <timestep time=\"0.00\">\n    <vehicle id=\"a\" x=\"") + x +
                                    "\" y=\"" + y + "\" angle=\"90\" speed=\"1\"/>\n  </timestep>\n"
                                    "  <timestep time=\"0.10\">\n    <vehicle id=\"a\" x=\"101\" y=\"50\" angle=\"90\" "
                                    "speed=\"1\"/>\n  </timestep>\n</fcd-export>\n");
    };
    const std::string semplice = impronta(leggiFcd(fcd("semplice.xml", "100.5", "-50"), {}));
    EXPECT_EQ(impronta(leggiFcd(fcd("segni.xml", " +100.5", "-5.0e1 "), {})), semplice);
    EXPECT_EQ(impronta(leggiFcd(fcd("tab.xml", "&#9;100.50&#9;", "-50.000"), {})), semplice);
    for (const char* x : {"+-100", "1e999", "nan", "100,5"}) {
        const std::string m = messaggioParseError([&] { leggiFcd(fcd("x.xml", x, "50"), {}); });
        EXPECT_NE(m.find("is not a valid number"), std::string::npos) << x << ": " << m;
    }
}
