#include "CliUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The urban grid's trajectories and network, read in place (loading writes nothing).
std::vector<std::string> ingressi()
{
    const fs::path d = datiCondivisi() / "urban_grid_3x3";
    return {"--kestrel", (d / "kestrel" / "urban_grid_3x3.txt").string(), "--network", (d / "network.txt").string()};
}

std::vector<std::string> conIngressi(std::vector<std::string> args)
{
    std::vector<std::string> out = ingressi();
    out.insert(out.end(), args.begin(), args.end());
    return out;
}

#define RICHIEDE_DATI()                                                                         \
    if (!fs::exists(datiCondivisi() / "urban_grid_3x3")) GTEST_SKIP() << "no sample data at " << datiCondivisi()

} // namespace

TEST(FrameCli, FramesDifferBetweenInstantsAndShowTheSelectedVehicle)
{
    RICHIEDE_DATI();
    CartellaTemporanea dir;
    // Vehicle 66 looks away at 50 s and its left drift hits vehicle 51 (the sample's table).
    const std::vector<std::vector<std::string>> comandi = {
        {"frame", "--instant", "50", "--out", dir.file("a.png"), "--size", "640x400"},
        {"frame", "--instant", "50.5", "--out", dir.file("b.png"), "--size", "640x400"},
        {"frame", "--instant", "50", "--vehicle", "66", "--out", dir.file("c.png"), "--size", "640x400"},
        {"frame", "--instant", "50,0", "--vehicle", "66", "--out", dir.file("d.png"), "--size", "640x400",
         "--view", "185,330,235,375"},
    };
    for (const auto& c : comandi) {
        const EsitoCli e = eseguiCli(conIngressi(c), dir.path());
        ASSERT_EQ(e.rc, 0) << e.err;
        for (size_t k = 0; k + 1 < c.size(); ++k)
            if (c[k] == "--out") {
                EXPECT_EQ(e.out, c[k + 1] + "\n") << "the path written";
            }
    }
    const std::string a = leggiFile(dir / "a.png"), b = leggiFile(dir / "b.png"), c = leggiFile(dir / "c.png"),
                      d = leggiFile(dir / "d.png");
    EXPECT_FALSE(a.empty());
    EXPECT_NE(a, b) << "the vehicles moved";
    EXPECT_NE(a, c) << "the projections are drawn";
    EXPECT_NE(c, d) << "the view zooms in";
    EXPECT_EQ(a.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST(FrameCli, ARangeWritesNumberedFrames)
{
    RICHIEDE_DATI();
    CartellaTemporanea dir;
    const EsitoCli e = eseguiCli(conIngressi({"frame", "--from", "10", "--to", "12", "--every", "2", "--out",
                                              dir.file("f"), "--size", "160x100"}),
                                 dir.path());
    ASSERT_EQ(e.rc, 0) << e.err;
    // 0.5 s steps: instants 20, 22 and 24.
    for (const char* nome : {"f00000.png", "f00001.png", "f00002.png"}) EXPECT_TRUE(fs::exists(dir / nome)) << nome;
    EXPECT_FALSE(fs::exists(dir / "f00003.png"));
    EXPECT_EQ(e.out, dir.file("f00000.png") + "\n" + dir.file("f00001.png") + "\n" + dir.file("f00002.png") + "\n");
}

TEST(FrameCli, WrongRequestsFailWithAReasonAndWriteNothing)
{
    RICHIEDE_DATI();
    struct Caso {
        std::vector<std::string> args;
        bool conDati;
        int rc;
        const char* messaggio;
    };
    const Caso casi[] = {
        {{"frame", "--instant", "9999", "--out", "x.png"}, true, 1, "no instant at --instant 9999"},
        {{"frame", "--instant", "dieci", "--out", "x.png"}, true, 1, "not a time"},
        {{"frame", "--instant", "50", "--vehicle", "99999", "--out", "x.png"}, true, 1, "Vehicle '99999' is not present"},
        {{"frame", "--instant", "50", "--size", "0x5", "--out", "x.png"}, true, 1, "Malformed size"},
        {{"frame", "--instant", "50", "--view", "1,2,3", "--out", "x.png"}, true, 1, "Malformed view"},
        {{"frame", "--from", "12", "--to", "10", "--out", "x"}, true, 1, "lies after"},
        {{"frame", "--from", "10", "--to", "12", "--every", "0", "--out", "x"}, true, 1, "--every"},
        {{"frame", "--instant", "1", "--out", "x.png"}, false, 1, "no trajectories are loaded"},
        {{"frame", "--out", "x.png"}, true, 2, "frame needs --instant"},
        {{"frame", "--instant", "1"}, true, 2, "needs --out"},
        {{"frame", "--instant", "1", "--from", "1", "--to", "2", "--out", "x"}, true, 2, "not both"},
        {{"frame", "--from", "1", "--out", "x"}, true, 2, "go together"},
        {{"frame", "--instant"}, true, 2, "needs a value"},
        {{"frame", "--instant", "1", "--out", "x.png", "--colour", "red"}, true, 2, "unknown option --colour"},
    };
    for (const Caso& c : casi) {
        CartellaTemporanea dir;
        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            if (a == "x.png" || a == "x") a = dir.file(a);
        const EsitoCli e = eseguiCli(c.conDati ? conIngressi(args) : args, dir.path());
        EXPECT_EQ(e.rc, c.rc) << c.messaggio << ": " << e.err;
        EXPECT_NE(e.err.find(c.messaggio), std::string::npos) << e.err;
        EXPECT_TRUE(fs::is_empty(dir.path())) << c.messaggio;
    }
}

TEST(FrameCli, HelpListsTheFrameCommand)
{
    CartellaTemporanea dir;
    const EsitoCli e = eseguiCli({"--help"}, dir.path());
    ASSERT_EQ(e.rc, 0);
    for (const char* testo : {"frame --instant T --out FILE.png", "--vehicle ID", "--size WxH", "--view X0,Y0,X1,Y1",
                              "--from T1 --to T2 [--every N] --out PREFIX"})
        EXPECT_NE(e.out.find(testo), std::string::npos) << testo;
}

// A SUMO run's vehicles are named by their own ids wherever a user reads them: both vehicle
// columns of the saved table, and the vehicle a frame is asked for.
TEST(FrameCli, SumoVehiclesAreNamedByTheirOwnIds)
{
    CartellaTemporanea dir;
    const std::string dati = LP_TEST_DATA;
    const std::vector<std::string> ingressi = {"--sumo-net", dati + "/sumo/rotatoria.net.xml", "--fcd",
                                               dati + "/sumo/fcd/rotatoria.xml.gz", "--vtypes",
                                               dati + "/sumo/rotatoria.rou.xml"};
    auto con = [&](std::vector<std::string> args) {
        std::vector<std::string> out = ingressi;
        out.insert(out.end(), args.begin(), args.end());
        return out;
    };
    const EsitoCli analisi = eseguiCli(con({"--show-table", "single", "--save-table", dir.file("t.txt")}), dir.path());
    ASSERT_EQ(analisi.rc, 0) << analisi.err;
    std::istringstream tabella(leggiFile(dir / "t.txt"));
    std::string riga;
    std::getline(tabella, riga);  // the headings
    size_t righe = 0, altri = 0;
    std::string tempo, esaminato;
    while (std::getline(tabella, riga)) {
        std::vector<std::string> celle;
        std::istringstream in(riga);
        for (std::string c; std::getline(in, c, '\t');) celle.push_back(c);
        ASSERT_GT(celle.size(), 5u) << riga;
        // Ids such as "f0_in0_out1.12", never the positions the keys hold.
        EXPECT_EQ(celle[1].rfind("f", 0), 0u) << riga;
        for (size_t c : {5u, 11u, 17u})
            if (c < celle.size() && !celle[c].empty()) {
                EXPECT_EQ(celle[c].rfind("f", 0), 0u) << riga;
                ++altri;
            }
        if (righe++ == 0) tempo = celle[0], esaminato = celle[1];
    }
    ASSERT_GT(righe, 0u);
    EXPECT_GT(altri, 0u);

    // The frame of the first row's vehicle at its instant, asked for by the name the table shows.
    for (char& c : tempo)
        if (c == ',') c = '.';
    const EsitoCli visto =
        eseguiCli(con({"frame", "--instant", tempo, "--vehicle", esaminato, "--out", dir.file("f.png")}), dir.path());
    EXPECT_EQ(visto.rc, 0) << visto.err;
    const EsitoCli assente =
        eseguiCli(con({"frame", "--instant", tempo, "--vehicle", "nessuno", "--out", dir.file("g.png")}), dir.path());
    EXPECT_EQ(assente.rc, 1);
    EXPECT_NE(assente.err.find("Vehicle 'nessuno' is not present"), std::string::npos) << assente.err;
}
