#include "CliUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// A 4 x 3 grid of 5 m cells, in the matrix layout, with the comma the analyses write them
/// with (no trajectories are loaded: the command reads them with the comma all the same).
void scriviGriglia(const fs::path& p, const std::function<std::string(int c, int r)>& cella)
{
    std::ofstream out(p, std::ios::binary);
    out << "Total\t0\t5\t10\t15\n";
    for (int r = 0; r < 3; ++r) {
        out << r * 5;
        for (int c = 0; c < 4; ++c) out << '\t' << cella(c, r);
        out << '\n';
    }
}

struct ZoneCli : ::testing::Test {
    CartellaTemporanea cartella;
    const fs::path dir{cartella.path()};
    fs::path tabelle;
    fs::path zon;
    void SetUp() override
    {
        tabelle = dir / "Tabelle";
        fs::create_directories(tabelle);
        auto intero = [](int v) { return std::to_string(v) + ",0"; };
        scriviGriglia(tabelle / "Aree energia totale Totale 3  L.0.txt",
                      [&](int c, int r) { return intero(c + 10 * r); });
        scriviGriglia(tabelle / "Aree energia media Totale 3  L.0.txt",
                      [](int c, int r) { return c == 2 && r == 1 ? "4,0" : (c == 1 && r == 2 ? "8,0" : "0,0"); });
        scriviGriglia(tabelle / "Aree energia max Totale 3  L.0.txt",
                      [](int c, int r) { return c == 2 && r == 2 ? "7,5" : "2,5"; });
        scriviGriglia(tabelle / "Aree VettoreVelocita totale Totale 3  L.0.txt", [](int, int) { return "1,5"; });
        scriviGriglia(tabelle / "Aree VettoreVelocita media Totale 3  L.0.txt", [](int, int) { return "0,0"; });
        scriviGriglia(tabelle / "Aree Morti Totale 3  L.0.txt", [](int, int) { return "0,1000"; });
        scriviGriglia(tabelle / "Aree Feriti Totale 3  L.0.txt", [](int, int) { return "0,2000"; });
        scriviGriglia(tabelle / "Aree collisioni Totale 3  L.0.txt", [](int, int) { return "1,0"; });
        // A: 10 x 10 m at (5, 5), columns and rows 1 to 2. B: 2 m wide, snapped to nothing.
        zon = dir / "zone.zon";
        std::ofstream(zon, std::ios::binary)
            << "Dimensione celle della griglia in metri\n5\nScala della rete\n2\nDelta istante temporale\n1\n"
               "nome\tx\ty\tlarghezza\taltezza\nA\t5\t5\t10\t10\nB\t0\t0\t2\t10\n";
    }
    EsitoCli zones(std::vector<std::string> opzioni = {}) const
    {
        std::vector<std::string> args{"zones", zon.string(), tabelle.string()};
        args.insert(args.end(), opzioni.begin(), opzioni.end());
        return eseguiCli(args, dir);
    }
};

const std::string kTitoli =
    "Zone_Name\tZone_X\tZone_Y\tZone_Width\tZone_Height\tEnergy_Total\tEnergy_Average\tEnergy_Max\t"
    "dV_Total\tdV_Average\tDead_Seatbelts\tInjured_Seatbelts\tDead_Injured\tCollision\tFlow_Total\t"
    "Travel_Time\n";
const std::string kRigheZone =
    // 11 + 12 + 21 + 22; mean of 0, 4, 8 and 0 over the non-zero cells; 0,1 x 4 and 0,2 x 4 added in the file's order.
    "A\t5\t5\t10\t10\t66\t6\t7,5\t6\t0\t0,4\t0,8\t1,2\t4\t0\t0\n"
    "B\t0\t0\t0\t10\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n";
const std::string kEsportazione = kTitoli + kRigheZone;

} // namespace

TEST_F(ZoneCli, PrintsTheExportOrWritesTheTableAndTheExport)
{
    EsitoCli e = zones();
    EXPECT_EQ(e.rc, 0) << e.err;
    EXPECT_EQ(e.out, kEsportazione);
    EXPECT_NE(e.err.find("Work time: 00:00:0"), std::string::npos) << e.err;

    // No dataset loaded: the flow columns stay "0".
    e = zones({"--flow"});
    EXPECT_EQ(e.rc, 0) << e.err;
    EXPECT_EQ(e.out, kEsportazione);

    e = zones({"--save-table", (dir / "t.txt").string(), "--export", (dir / "e.txt").string()});
    EXPECT_EQ(e.rc, 0) << e.err;
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(leggiFile(dir / "e.txt"), kEsportazione);
    EXPECT_EQ(leggiFile(dir / "t.txt"),
              "Zone\tZone\tZone\tZone\tZone\tEnergy\tEnergy\tEnergy\tVector speed difference\t"
              "Vector speed difference\tDead\tInjured\tDead+Injured\tCollision\tFlow\tTravel Time\n"
              "Name\tX\tY\tWidth\tHeight\tTotal\tAverage\tMax\tTotal\tAverage\tSeatbelts\tSeatbelts\t"
              "Seatbelts\tTotal\tTotal\tAverage\n"
              "[]\t[m]\t[m]\t[m]\t[m]\t[J]\t[J]\t[J]\t[km/h]\t[km/h]\t[0-1]\t[0-1]\t[0-1]\t[]\t[v]\t[s]\n" +
                  kRigheZone);
}

TEST_F(ZoneCli, ErrorsNameWhatIsWrong)
{
    EXPECT_EQ(eseguiCli({"zones", zon.string()}, dir).rc, 2);
    EXPECT_EQ(zones({"--bogus"}).rc, 2);

    fs::remove(tabelle / "Aree Feriti Totale 3  L.0.txt");
    EsitoCli e = zones();
    EXPECT_EQ(e.rc, 1);
    EXPECT_EQ(e.out, "");
    EXPECT_NE(e.err.find("Aree Feriti Totale 3  L.0.txt"), std::string::npos) << e.err;

    // A zone reaching past the last column of the grid.
    std::ofstream(zon, std::ios::binary)
        << "Dimensione celle della griglia in metri\n5\nScala della rete\n2\nDelta istante temporale\n1\n"
           "nome\tx\ty\tlarghezza\taltezza\nLarga\t0\t0\t25\t5\n";
    e = zones();
    EXPECT_EQ(e.rc, 1);
    EXPECT_NE(e.err.find("Larga"), std::string::npos) << e.err;
}
