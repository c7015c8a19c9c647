#include "TestSupport.h"

#include "base/NumberFormat.h"
#include "readers/LettoreSsam.h"
#include "readers/LettoreTrj.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// A .trj file byte by byte, in the byte order it declares.
class FileTrj {
public:
    explicit FileTrj(char ordine) : mInverti((ordine == 'L') != (std::endian::native == std::endian::little)) {}

    FileTrj& byte(unsigned char b)
    {
        mByte.push_back(char(b));
        return *this;
    }
    FileTrj& reale(float v) { return parola(std::bit_cast<uint32_t>(v)); }
    FileTrj& intero(int32_t v) { return parola(std::bit_cast<uint32_t>(v)); }
    FileTrj& format(char ordine, float versione)
    {
        byte(0).byte(static_cast<unsigned char>(ordine)).reale(versione);
        if (double(versione) > 1.04) byte(0);
        return *this;
    }
    FileTrj& dimensions(unsigned char unita, float scala)
    {
        return byte(1).byte(unita).reale(scala).intero(0).intero(0).intero(100).intero(100);
    }
    FileTrj& timestep(float t) { return byte(2).reale(t); }
    /// id 4, link 9, lane 2; front (fx, 20), rear (fx - 4, 20); length 4, width 2, speed 10,
    /// acceleration -1.5; with Z when `z`.
    FileTrj& vehicle(float fx, bool z)
    {
        byte(3).intero(4).intero(9).byte(2);
        for (float v : {fx, 20.0f, fx - 4, 20.0f, 4.0f, 2.0f, 10.0f, -1.5f}) reale(v);
        if (z) reale(7).reale(7);
        return *this;
    }
    const std::string& testo() const { return mByte; }

private:
    FileTrj& parola(uint32_t w)
    {
        if (mInverti) w = __builtin_bswap32(w);
        char b[4];
        std::memcpy(b, &w, 4);
        mByte.append(b, 4);
        return *this;
    }

    bool mInverti;
    std::string mByte;
};

std::vector<std::string> console;

DatasetLetto leggi(const std::string& path)
{
    return leggiTrj(path, [](const std::string& riga) { console.push_back(riga); });
}

} // namespace

// Each fixture pair holds the same records as .trj and as SSAM text (converted values written
// with the digits that read back to the same double): every field of every record, the step,
// the extents, the image sizes and the gap message must be the same bits.
TEST(LettoreTrj, GivesTheDatasetOfTheSameRecordsWrittenAsText)
{
    for (const char* nome : {"le_metri_104", "be_piedi_30", "be_metri_30_scala", "le_piedi_104_scala"}) {
        SCOPED_TRACE(nome);
        const std::string base = fixture(std::string("trj/") + nome);
        console.clear();
        const DatasetLetto binario = leggi(base + ".trj");
        const std::vector<std::string> consoleBinario = console;
        console.clear();
        const DatasetLetto testo =
            leggiSsam(base + ".csv", [](const std::string& riga) { console.push_back(riga); });
        EXPECT_EQ(impronta(binario), impronta(testo));
        EXPECT_EQ(consoleBinario, console);
        // Steps 0 to 7.5 by 0.5, 6.0 missing: a placeholder fills it.
        EXPECT_EQ(binario.Dataset.Istanti.size(), 16u);
        EXPECT_EQ(binario.Dataset.osservazioni(), 53);
        EXPECT_EQ(binario.Dataset.segnaposto(), 1);
    }
}

TEST(LettoreTrj, ConvertsFeetAndScaleToMetresAndSpeedToKmH)
{
    struct Caso {
        char ordine;
        unsigned char unita;
        float scala;
        double metri;  // one distance unit
    };
    const Caso casi[] = {{'L', 1, 1, 1}, {'B', 1, 0.5f, 1}, {'L', 0, 1, 0.3048}, {'B', 0, 2, 0.3048}};
    CartellaTemporanea dir;
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(1, c.ordine) + " units " + std::to_string(c.unita));
        FileTrj f(c.ordine);
        f.format(c.ordine, 3.0f).dimensions(c.unita, c.scala).timestep(0.25f).vehicle(30, true).timestep(0.5f).vehicle(40, true);
        const DatasetLetto r = leggi(dir.scrivi("v.trj", f.testo()));
        // Step 0.25 from a first time of 0.25: a placeholder holds the instant at 0.
        ASSERT_EQ(r.Dataset.Istanti.size(), 3u);
        const Veicolo& v = r.Dataset.Istanti[1].veicolo(0);
        EXPECT_EQ(r.Dataset.Istanti[1].chiave(0), "4");
        EXPECT_EQ(v.Identificativo, 4);
        EXPECT_EQ(v.Corsia, 2);
        EXPECT_EQ(v.Istante, 0.25);
        EXPECT_EQ(v.Lunghezza, 4 * c.metri);
        EXPECT_EQ(v.LarghezzaSagoma, 2 * c.metri);
        EXPECT_EQ(v.Velocita, 10 * c.metri * 3.6);
        EXPECT_EQ(v.Accelerazione, -1.5 * c.metri);
        // Front and rear at the same Y: heading 0 whatever the rounding of the converted values.
        EXPECT_EQ(v.AngoloRotazione, 0);
        EXPECT_EQ(v.MinY, v.Spigoli[BottomLeft].Y);
        EXPECT_EQ(v.Spigoli[TopLeft].Y, v.Spigoli[TopRight].Y);
        // The footprint takes the length in metres; the coordinates move by scale and units.
        EXPECT_NEAR(v.MaxX - v.MinX, 4 * c.metri, 1e-5);
        EXPECT_NEAR(r.Dataset.Istanti[2].veicolo(0).MinX - v.MinX, 10 * c.scala * c.metri, 1e-5);
    }
}

// The version is compared as read, in single precision, with the double 1.04: a file that
// declares 1.04 (a float just below the double) has no Z option and no Z coordinates.
TEST(LettoreTrj, ZCoordinatesOnlyAboveVersion104)
{
    CartellaTemporanea dir;
    for (float versione : {1.0f, 1.04f, std::nextafter(1.04f, 2.0f), 3.0f}) {
        SCOPED_TRACE(versione);
        const bool conZ = double(versione) > 1.04;
        FileTrj f('L');
        f.format('L', versione).dimensions(1, 1).timestep(0).vehicle(30, conZ).timestep(0.5f).vehicle(31, conZ);
        const DatasetLetto r = leggi(dir.scrivi("z.trj", f.testo()));
        ASSERT_EQ(r.Dataset.Istanti.size(), 2u);
        EXPECT_FLOAT_EQ(r.Dataset.Istanti[1].veicolo(0).MaxX, 15);
    }
}

TEST(LettoreTrj, ErrorsNameTheFileTheByteOffsetAndTheRecord)
{
    CartellaTemporanea dir;
    auto testa = [](char ordine = 'L') {
        FileTrj f(ordine);
        f.format(ordine, 1.04f).dimensions(1, 1);
        return f;
    };
    struct Caso {
        std::string byte;
        const char* atteso;
    };
    const Caso casi[] = {
        {"", ", byte 0, FORMAT record: missing"},
        {testa().timestep(0).vehicle(1, false).byte(3).testo(), ", byte 75, VEHICLE record: cut by the end of the file (41 more bytes needed, 0 left)"},
        {testa('B').timestep(0).vehicle(1, false).timestep(0.5f).byte(4).testo(), ", byte 80: unknown record type 4"},
        {testa().vehicle(1, false).testo(), ", byte 28, VEHICLE record: a VEHICLE record before any TIMESTEP record"},
        {testa().timestep(0).byte(1).testo(), ", byte 33, DIMENSIONS record: misplaced"},
        {testa().testo(), ", byte 28: the file has no TIMESTEP record"},
        {testa().timestep(0).byte(2).reale(std::numeric_limits<float>::infinity()).testo(), ", byte 33, TIMESTEP record: the time is not a finite number"},
        {FileTrj('L').format('L', 1.04f).dimensions(1, -0.5f).timestep(0).testo(), ", byte 6, DIMENSIONS record: the scale must be a number greater than 0, not -0.5"},
    };
    for (const Caso& c : casi) {
        const std::string path = dir.scrivi("bad.trj", c.byte);
        const std::string m = messaggioParseError([&] { leggi(path); });
        EXPECT_EQ(m.rfind(path, 0), 0u) << m;
        EXPECT_NE(m.find(c.atteso), std::string::npos) << m;
    }
    EXPECT_THROW(leggi((dir.path() / "missing.trj").string()), IoError);
}
