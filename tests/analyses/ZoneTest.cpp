#include "base/TextLines.h"
#include "analyses/Zone.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "OccorrenzeFixture.h"

#include <gtest/gtest.h>

namespace {

Zona zona(const std::string& nome, int x, int y, int w, int h) { return Zona{nome, x, y, w, h}; }

void attesaRettangolo(const Zona& z, int x, int y, int w, int h)
{
    EXPECT_EQ(z.X, x) << z.Nome;
    EXPECT_EQ(z.Y, y) << z.Nome;
    EXPECT_EQ(z.Larghezza, w) << z.Nome;
    EXPECT_EQ(z.Altezza, h) << z.Nome;
}

} // namespace

TEST(RettificaZone, SnapsEachValueToTheNearestGridLine)
{
    struct Case { int value; double grid; double scale; int expected; };
    const Case cases[] = {
        {104, 5, 2, 100},   // 10.4 cells
        {95, 5, 2, 100},    // 9.5 cells: halves go to the even cell
        {26, 5, 2, 30},
        {44, 5, 2, 40},
        {4, 5, 2, 0},       // a 2 m width is below half a cell
        {124, 7.5, 1, 127}, // computed as m - (q - n) * c, not as n * c (which gives 128)
        {127, 7.5, 1, 128}, // so with cells of 7,5 px a second snap can still move a zone
        {-26, 5, 2, -30},
        {0, 5, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rettificaValore(c.value, c.grid, c.scale, NumberFormat::Point), c.expected)
            << c.value << " px, grid " << c.grid << ", scale " << c.scale;

    std::vector<Zona> zone = {zona("a", 104, 95, 26, 44)};
    RettificaZone(zone, 5, 2, NumberFormat::Point);
    attesaRettangolo(zone[0], 100, 100, 30, 40);
}

TEST(RettificaZone, BadOrNonPositiveFieldStopsWithTheFieldName)
{
    Sessione s;
    s.Zone = {zona("a", 104, 95, 26, 44)};
    s.CampiZone = {"0", "2", "1", false};
    try {
        applicaRettificaZone(s);
        FAIL() << "no error";
    } catch (const CommandError& e) {
        EXPECT_NE(std::string(e.what()).find("Grid size"), std::string::npos) << e.what();
    }
    s.CampiZone = {"5", "x", "1", false};
    EXPECT_THROW(applicaRettificaZone(s), CommandError);
    attesaRettangolo(s.Zone[0], 104, 95, 26, 44);
}

TEST(Zone, PixelMetreConversionsRoundHalvesToEven)
{
    EXPECT_EQ(pixelDaMetri(1.25, 2, NumberFormat::Point), 2);
    EXPECT_EQ(pixelDaMetri(1.75, 2, NumberFormat::Point), 4);
    EXPECT_EQ(pixelDaMetri(25, 2, NumberFormat::Point), 50);
    EXPECT_DOUBLE_EQ(metriDaPixel(30, 2), 15);
    EXPECT_THROW(pixelDaMetri(1e10, 2, NumberFormat::Point), CommandError);
}

TEST(Zone, SearchByNameIgnoresCaseAndFindsTheFirst)
{
    Sessione s;
    s.Zone = {zona("Nord", 0, 0, 1, 1), zona("Incrocio", 10, 0, 1, 1), zona("incrocio", 20, 0, 1, 1)};
    EXPECT_EQ(trovaZona(s.Zone, "INCROCIO"), 1);
    EXPECT_EQ(trovaZona(s.Zone, "Sud"), -1);

    EXPECT_TRUE(eliminaZona(s, "incrocio"));
    ASSERT_EQ(s.Zone.size(), 2u);
    EXPECT_EQ(s.Zone[1].X, 20);
    EXPECT_FALSE(eliminaZona(s, "Sud"));
    EXPECT_EQ(s.Zone.size(), 2u);

    eliminaTutteLeZone(s);
    EXPECT_TRUE(s.Zone.empty());
}

TEST(Zone, AddedZoneIsFiveCellsAtTheMiddleOfTheVisibleDrawing)
{
    Sessione s;
    EXPECT_EQ(aggiungiZona(s, "14:05:09", 400, 30, 70), 0);
    ASSERT_EQ(s.Zone.size(), 1u);
    EXPECT_EQ(s.Zone[0].Nome, "14:05:09");
    attesaRettangolo(s.Zone[0], 230, 70, 50, 50);

    // 301 / 2 = 150.5 rounds to the even 150.
    aggiungiZona(s, "b", 301, 0, 0);
    EXPECT_EQ(s.Zone[1].X, 150);

    s.CampiZone.scala_TXT = "abc";
    EXPECT_THROW(aggiungiZona(s, "c", 400, 0, 0), CommandError);
    EXPECT_EQ(s.Zone.size(), 2u);

    EXPECT_EQ(oraCorrente().size(), 8u);
    EXPECT_EQ(oraCorrente()[2], ':');
}

TEST(Zone, DraggingPutsTheCentreUnderThePointer)
{
    Zona z = zona("a", 40, 40, 100, 60);
    trascinaZona(z, 40 + 80, 40 + 50, NumberFormat::Point);
    attesaRettangolo(z, 70, 60, 100, 60);
    Zona dispari = zona("b", 0, 0, 5, 3);
    trascinaZona(dispari, 10, 10, NumberFormat::Point);  // 7.5 and 8.5 round to even
    EXPECT_EQ(dispari.X, 8);
    EXPECT_EQ(dispari.Y, 8);
}

TEST(Zone, SettingsDialogShowsMetresAndAppliesAllOrNothing)
{
    Sessione s;
    s.Formato = NumberFormat::Comma;
    s.Zone = {zona("Incrocio", 100, 41, 30, 20), zona("incrocio", 0, 0, 10, 10)};
    CampiProprietaZona c = proprietaZona(s, trovaZona(s.Zone, "INCROCIO"));
    EXPECT_EQ(c.Nome, "Incrocio");
    EXPECT_EQ(c.X, "50");
    EXPECT_EQ(c.Y, "20,5");
    EXPECT_EQ(c.Larghezza, "15");
    EXPECT_EQ(c.Altezza, "10");

    c.Nome = "Piazza";
    c.X = "12,25";
    c.Altezza = "1.5";  // a point while the separator is a comma
    try {
        applicaProprietaZona(s, 0, c);
        FAIL() << "no error";
    } catch (const CommandError& e) {
        EXPECT_NE(std::string(e.what()).find("Zone Height"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.Zone[0].Nome, "Incrocio");
    attesaRettangolo(s.Zone[0], 100, 41, 30, 20);

    c.Altezza = "7";
    applicaProprietaZona(s, 0, c);
    EXPECT_EQ(s.Zone[0].Nome, "Piazza");
    attesaRettangolo(s.Zone[0], 24, 41, 30, 14);  // 24.5 px rounds to the even 24
    EXPECT_THROW(proprietaZona(s, -1), CommandError);
}

TEST(FileZone, SavedFileHasTheExactLayout)
{
    CartellaTemporanea dir;
    Sessione s;
    s.Zone = {zona("Incrocio", 100, 40, 30, 20), zona("Via \"Roma\" 2", 104, 95, 26, 44)};
    salvaZone(s, dir.file("z.zon"));
    EXPECT_EQ(leggiFile(dir.file("z.zon")),
              "Dimensione celle della griglia in metri\n5\nScala della rete\n2\nDelta istante temporale\n1\n"
              "nome\tx\ty\tlarghezza\taltezza\n"
              "Incrocio\t50\t20\t15\t10\n"
              "Via \"Roma\" 2\t50\t50\t15\t20\n");
    // The save snaps the zones first.
    attesaRettangolo(s.Zone[1], 100, 100, 30, 40);
}

TEST(FileZone, SaveThenImportGivesBackTheSameZones)
{
    CartellaTemporanea dir;
    Sessione s;
    s.Formato = NumberFormat::Comma;
    s.CampiZone = {"2,5", "2", "0,5", false};
    s.Zone = {zona("Nord", 124, 0, 15, 30), zona("Nord", 15, 8, 7, 8), zona(" con  spazi ", 30, 30, 30, 30)};
    salvaZone(s, dir.file("z.zon"));
    const std::vector<Zona> salvate = s.Zone;

    Sessione t;
    t.Formato = NumberFormat::Comma;
    t.Zone = {zona("vecchia", 1, 1, 1, 1)};
    importaZone(t, dir.file("z.zon"));
    EXPECT_EQ(t.CampiZone.LatoArea_TXT, "2,5");
    EXPECT_EQ(t.CampiZone.scala_TXT, "2");
    EXPECT_EQ(t.CampiZone.deltaTempo_TXT, "0,5");
    ASSERT_EQ(t.Zone.size(), salvate.size());
    for (size_t k = 0; k < salvate.size(); ++k) {
        EXPECT_EQ(t.Zone[k].Nome, salvate[k].Nome);
        attesaRettangolo(t.Zone[k], salvate[k].X, salvate[k].Y, salvate[k].Larghezza, salvate[k].Altezza);
    }
}

TEST(FileZone, ImportUsesTheScaleOfTheFileAndReplacesEveryZone)
{
    CartellaTemporanea dir;
    const std::string intestazione = "a\n5\nb\n4\nc\n2\nd\n";
    scriviFile(dir.file("scala4.zon"), intestazione + "Incrocio\t50\t20\t15\t10\r\n\"Via \"\"A\"\"\"\t0\t0\t5\t5\n");
    Sessione s;
    s.Zone = {zona("vecchia", 1, 1, 1, 1)};
    importaZone(s, dir.file("scala4.zon"));
    ASSERT_EQ(s.Zone.size(), 2u);
    attesaRettangolo(s.Zone[0], 200, 80, 60, 40);
    EXPECT_EQ(s.Zone[1].Nome, "Via \"A\"");
    EXPECT_EQ(s.CampiZone.scala_TXT, "4");
    EXPECT_EQ(s.CampiZone.deltaTempo_TXT, "2");

    scriviFile(dir.file("vuoto.zon"), intestazione);
    importaZone(s, dir.file("vuoto.zon"));
    EXPECT_TRUE(s.Zone.empty());

    // A cancelled dialog only snaps.
    s.Zone = {zona("a", 104, 95, 26, 44)};
    s.CampiZone.scala_TXT = "2";
    importaZone(s, std::nullopt);
    attesaRettangolo(s.Zone[0], 100, 100, 30, 40);
}

TEST(FileZone, BadFileNamesTheLineAndLeavesZonesAndFieldsIntact)
{
    CartellaTemporanea dir;
    const std::string intestazione = "a\n5\nb\n2\nc\n1\nd\n";
    struct Case { const char* nome; std::string testo; const char* attesa; };
    const Case cases[] = {
        {"short.zon", intestazione + "A\t1\t2\t3\t4\nB\t1\t2\t3\n", "line 9"},
        {"empty_line.zon", intestazione + "A\t1\t2\t3\t4\n\nB\t1\t2\t3\t4\n", "line 9"},
        {"text.zon", intestazione + "A\t1\tdue\t3\t4\n", "'due'"},
        {"comma.zon", intestazione + "A\t1,5\t2\t3\t4\n", "line 8"},
        {"settings.zon", "a\n5\nb\n", "line 4"},
        {"grid.zon", "a\n-5\nb\n2\nc\n1\n", "Grid size"},
    };
    for (const Case& c : cases) {
        scriviFile(dir.file(c.nome), c.testo);
        Sessione s;
        s.CampiZone.LatoArea_TXT = "10";
        s.Zone = {zona("vecchia", 1, 2, 3, 4)};
        try {
            importaZone(s, dir.file(c.nome));
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const ParseError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(c.nome), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.attesa), std::string::npos) << msg;
        }
        ASSERT_EQ(s.Zone.size(), 1u) << c.nome;
        attesaRettangolo(s.Zone[0], 1, 2, 3, 4);
        EXPECT_EQ(s.CampiZone.LatoArea_TXT, "10") << c.nome;
    }
    Sessione s;
    EXPECT_THROW(importaZone(s, dir.file("missing.zon")), IoError);
}

TEST(RigheTesto, EveryLineBreakEndsALine)
{
    CartellaTemporanea dir;
    scriviFile(dir.file("r.txt"), "a\r\nb\rc\n\nd");
    EXPECT_EQ(readLines(dir.file("r.txt")), (std::vector<std::string>{"a", "b", "c", "", "d"}));
    scriviFile(dir.file("e.txt"), "");
    EXPECT_TRUE(readLines(dir.file("e.txt")).empty());
}
