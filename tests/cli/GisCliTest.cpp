#include "CliUtil.h"

#include "../TestUtil.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Chiudi {
    void operator()(GDALDataset* d) const { GDALClose(GDALDataset::ToHandle(d)); }
};
using Aperto = std::unique_ptr<GDALDataset, Chiudi>;

Aperto apriVettori(const fs::path& path)
{
    GDALAllRegister();
    return Aperto(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
}

// The hits of a saved collision table: the filled "V.FR", "V.SX" and "V.DX" cells.
size_t urtiTabella(const fs::path& path)
{
    size_t n = 0;
    const std::vector<std::string> righe = leggiRighe(path);
    for (size_t r = 1; r < righe.size(); ++r) {
        std::vector<std::string> celle;
        std::istringstream in(righe[r]);
        for (std::string c; std::getline(in, c, '\t');) celle.push_back(c);
        for (size_t k : {5u, 11u, 17u}) n += k < celle.size() && !celle[k].empty();
    }
    return n;
}

// Vehicle-vehicle points per dataset name.
std::map<std::string, size_t> puntiVeicoli(const fs::path& gpkg)
{
    std::map<std::string, size_t> n;
    Aperto ds = apriVettori(gpkg);
    EXPECT_TRUE(ds) << gpkg;
    if (!ds) return n;
    OGRLayer* l = ds->GetLayerByName("collisions");
    EXPECT_TRUE(l);
    if (!l) return n;
    const int altro = l->GetLayerDefn()->GetFieldIndex("other_vehicle");
    for (auto& f : *l)
        if (f->IsFieldSetAndNotNull(altro)) n[f->GetFieldAsString("dataset")] += 1;
    return n;
}

class GisCli : public ::testing::Test {
protected:
    CartellaTemporanea mCartella;
    const fs::path mDir{mCartella.path()};
};

} // namespace

// A pooled run holds every dataset's hits under its name; one by one, each folder its own.
TEST_F(GisCli, MultipleWritesEveryDatasetsCollisionsAsTheTablesList)
{
    const fs::path sorgente = datiCondivisi() / "replications";
    LP_NEEDS_SHARED_DATA(sorgente);
    const std::vector<std::string> seeds{"roundabout_seed41", "roundabout_seed42", "roundabout_seed43"};
    for (bool singolarmente : {false, true}) {
        const fs::path dati = mDir / (singolarmente ? "uno" : "insieme");
        fs::create_directories(dati);
        for (const std::string& n : seeds) fs::copy_file(sorgente / "kestrel" / (n + ".txt"), dati / (n + ".txt"));
        const fs::path gis = mDir / (singolarmente ? "gis uno" : "gis insieme");
        std::vector<std::string> args{"--quiet", "--show-table", "--network", (sorgente / "network.txt").string(),
                                      "--kestrel", (dati / "roundabout_seed41.txt").string()};
        if (singolarmente) args.push_back("--individually");
        for (const char* a : {"multiple", "--gis"}) args.push_back(a);
        args.push_back(gis.string());
        for (const char* a : {"--crs", "EPSG:32632", "--origin", "500000,4500000"}) args.push_back(a);
        const EsitoCli e = eseguiCli(args, mDir);
        ASSERT_EQ(e.rc, 0) << e.err;
        EXPECT_EQ(e.err.find("not georeferenced"), std::string::npos) << e.err;
        // The analysis's folder is still the one reported.
        const std::string tabelle = (dati / (singolarmente ? "" : "Tabelle")).string();
        EXPECT_NE(e.err.find("Output folder: " + (singolarmente ? dati.string() : tabelle)), std::string::npos) << e.err;
        if (!singolarmente) {
            EXPECT_NE(e.out.find((gis / "collisions.gpkg").string() + "\n"), std::string::npos) << e.out;
            std::map<std::string, size_t> attesi;
            for (const std::string& n : seeds) attesi[n] = urtiTabella(dati / "Tabelle" / (n + " - tabella 3 L.0.txt"));
            EXPECT_EQ(puntiVeicoli(gis / "collisions.gpkg"), attesi);
            EXPECT_TRUE(fs::exists(gis / "areas.tif"));
        } else {
            for (const std::string& n : seeds) {
                const std::map<std::string, size_t> attesi{
                    {n, urtiTabella(dati / ("Tabelle " + n) / (n + " - tabella 3 L.0.txt"))}};
                EXPECT_EQ(puntiVeicoli(gis / n / "collisions.gpkg"), attesi) << n;
                EXPECT_TRUE(fs::exists(gis / n / "areas.tif")) << n;
            }
        }
    }
}

// Refused before the analysis runs: nothing is analysed, printed or written.
TEST_F(GisCli, BadFrameOrFolderStopsBeforeTheAnalysis)
{
    const fs::path dati = mDir / "dati";
    fs::create_directories(dati);
    fs::copy_file(fs::path(LP_TEST_DATA) / "kestrel_istanti.txt", dati / "k.txt");
    std::ofstream(mDir / "un file") << "x";
    const std::string gis = (mDir / "gis").string();
    struct Caso {
        std::vector<std::string> opzioni;
        int rc;
        const char* messaggio;
    };
    const Caso casi[] = {
        {{"--gis", gis, "--crs", "EPSG:999999", "--origin", "0,0"}, 1, "EPSG:999999 is not a known CRS"},
        {{"--gis", gis, "--crs", "EPSG:4326", "--origin", "0,0"}, 1, "not a projected CRS in metres"},
        {{"--gis", gis, "--crs", "EPSG:32632", "--origin", "500000;0"}, 1, "--origin takes X0,Y0"},
        {{"--gis", gis, "--crs", "EPSG:32632"}, 1, "--crs and --origin go together"},
        {{"--gis", (mDir / "un file" / "gis").string()}, 1, "un file"},
        {{"--crs", "EPSG:32632", "--origin", "0,0"}, 2, "--crs and --origin go with --gis DIR"},
        {{"--gis"}, 2, "--gis needs a value"},
    };
    for (const char* comando : {"single", "multiple"})
        for (const Caso& c : casi) {
            std::vector<std::string> args{"--quiet", "--kestrel", (dati / "k.txt").string(), comando};
            args.insert(args.end(), c.opzioni.begin(), c.opzioni.end());
            const EsitoCli e = eseguiCli(args, mDir);
            EXPECT_EQ(e.rc, c.rc) << comando << " " << c.messaggio << ": " << e.err;
            EXPECT_NE(e.err.find(c.messaggio), std::string::npos) << e.err;
            EXPECT_EQ(e.out, "") << comando << " " << c.messaggio;
            EXPECT_FALSE(fs::exists(dati / "Tabelle")) << comando << " " << c.messaggio;
            EXPECT_FALSE(fs::exists(gis)) << comando << " " << c.messaggio;
        }
}

// A SUMO network places the files by its <location>: without a projection in SUMO's own
// frame, with one shifted back by its offset into the projected CRS.
TEST_F(GisCli, SumoNetworkLocationPlacesTheLayers)
{
    const std::string dati = LP_TEST_DATA;
    const std::string rete = leggiFile(dati + "/sumo/rotatoria.net.xml");
    const std::string senza = "projParameter=\"!\"";
    ASSERT_NE(rete.find(senza), std::string::npos);
    std::string proiettata = rete;
    proiettata.replace(proiettata.find(senza), senza.size(),
                       "projParameter=\"+proj=utm +zone=32 +ellps=WGS84 +datum=WGS84 +units=m +no_defs\"");
    std::ofstream(mDir / "proiettata.net.xml") << proiettata;

    std::map<bool, OGREnvelope> estensioni;
    for (bool utm : {false, true}) {
        const fs::path gis = mDir / (utm ? "utm" : "sumo");
        const EsitoCli e = eseguiCli({"--quiet", "--sumo-net", utm ? (mDir / "proiettata.net.xml").string()
                                                                    : dati + "/sumo/rotatoria.net.xml",
                                      "--fcd", dati + "/sumo/fcd/rotatoria.xml.gz", "single", "--gis", gis.string()},
                                     mDir);
        ASSERT_EQ(e.rc, 0) << e.err;
        EXPECT_EQ(e.err.find("not georeferenced") != std::string::npos, !utm) << e.err;
        Aperto ds = apriVettori(gis / "collisions.gpkg");
        ASSERT_TRUE(ds);
        OGRLayer* l = ds->GetLayerByName("network");
        ASSERT_TRUE(l);
        EXPECT_GT(l->GetFeatureCount(), 0);
        ASSERT_EQ(l->GetExtent(&estensioni[utm]), OGRERR_NONE);
        EXPECT_EQ(l->GetSpatialRef() && l->GetSpatialRef()->IsProjected(), utm);
    }
    // The lanes lie within convBoundary="0.00,0.00,234.22,234.22" (plus their width).
    const OGREnvelope& s = estensioni[false];
    EXPECT_GT(s.MinX, -10);
    EXPECT_GT(s.MinY, -10);
    EXPECT_LT(s.MaxX, 245);
    EXPECT_LT(s.MaxY, 245);
    EXPECT_GT(s.MaxX - s.MinX, 150);
    // netOffset="-61.01,-24.77": projected = SUMO - offset.
    const OGREnvelope& u = estensioni[true];
    EXPECT_NEAR(u.MinX - s.MinX, 61.01, 1e-3);
    EXPECT_NEAR(u.MinY - s.MinY, 24.77, 1e-3);
    EXPECT_NEAR(u.MaxX - s.MaxX, 61.01, 1e-3);
    EXPECT_NEAR(u.MaxY - s.MaxY, 24.77, 1e-3);
}

// GDAL comes with the GIS module only: the program's start does not load it, so every command
// starts without its ~130 libraries.
TEST(GisCliAvvio, TheProgramDoesNotLoadGdal)
{
    CartellaTemporanea dir;
    const fs::path elenco = fs::path(dir.path()) / "librerie";
    // The dynamic loader lists what it maps for the program, and stops before running it.
    const std::string cmd = "LD_TRACE_LOADED_OBJECTS=1 " + traApici(LP_CLI_BIN) + " >" + traApici(elenco.string());
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string librerie = leggiFile(elenco);
    EXPECT_NE(librerie.find("libQt6Core"), std::string::npos) << librerie;
    EXPECT_EQ(librerie.find("libgdal"), std::string::npos) << librerie;
}

// The program copied without the module beside it: the commands run as always, and --gis stops
// before the analysis, naming the module that is missing.
TEST_F(GisCli, WithoutTheModuleOnlyTheGisExportIsRefused)
{
    const fs::path bin = mDir / "bin";
    fs::create_directories(bin);
    const fs::path programma = bin / "lantern-pilot-cli";
    fs::copy_file(LP_CLI_BIN, programma);
    const fs::path dati = mDir / "dati";
    fs::create_directories(dati);
    fs::copy_file(fs::path(LP_TEST_DATA) / "kestrel_istanti.txt", dati / "k.txt");

    const EsitoCli aiuto = eseguiCli({"--help"}, mDir, programma.string());
    EXPECT_EQ(aiuto.rc, 0) << aiuto.err;
    EXPECT_NE(aiuto.out.find("--gis DIR"), std::string::npos);

    const std::vector<std::string> single{"--quiet", "--kestrel", (dati / "k.txt").string(), "single"};
    const EsitoCli senza = eseguiCli(single, mDir, programma.string());
    ASSERT_EQ(senza.rc, 0) << senza.err;
    EXPECT_EQ(senza.out, eseguiCli(single, mDir).out);

    const std::string gis = (mDir / "gis").string();
    const std::vector<std::string> richieste[] = {
        {"--gis", gis},
        // The CRS is looked up through the module, so the option check meets the missing module.
        {"--gis", gis, "--crs", "EPSG:32632", "--origin", "500000,4500000"},
    };
    for (const char* comando : {"single", "multiple"})
        for (const std::vector<std::string>& r : richieste) {
            std::vector<std::string> args{"--quiet", "--kestrel", (dati / "k.txt").string(), comando};
            args.insert(args.end(), r.begin(), r.end());
            const EsitoCli e = eseguiCli(args, mDir, programma.string());
            EXPECT_EQ(e.rc, 1) << comando << " " << r.size() << ": " << e.err;
            EXPECT_NE(e.err.find("Cannot load the GIS module " + bin.string() + "/"), std::string::npos) << e.err;
            EXPECT_NE(e.err.find("No such file"), std::string::npos) << e.err;
            EXPECT_EQ(e.out, "") << comando << " " << r.size();
            EXPECT_FALSE(fs::exists(dati / "Tabelle")) << comando << " " << r.size();
            EXPECT_FALSE(fs::exists(gis)) << comando << " " << r.size();
        }
}
