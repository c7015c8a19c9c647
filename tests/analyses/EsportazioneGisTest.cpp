#include "../TestUtil.h"
#include "analyses/Comandi.h"
#include "analyses/EsportazioneGis.h"
#include "analyses/Georiferimento.h"
#include "analyses/ModuloGis.h"
#include "analyses/NomiFile.h"
#include "analyses/SalvaAree.h"
#include "base/Errors.h"

#include <dlfcn.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Messaggi : Interazione {
    std::vector<std::string> testi;
    void messaggio(const std::string& text) override { testi.push_back(text); }
};

struct Chiudi {
    void operator()(GDALDataset* d) const { GDALClose(GDALDataset::ToHandle(d)); }
};
using Aperto = std::unique_ptr<GDALDataset, Chiudi>;

Aperto apri(const fs::path& path, unsigned tipo)
{
    GDALAllRegister();
    return Aperto(GDALDataset::Open(path.c_str(), tipo | GDAL_OF_READONLY));
}

// The sum of every value of a matrix file (header row and first column are the cell edges).
double sommaMatrice(const fs::path& path)
{
    double somma = 0;
    const std::vector<std::string> righe = leggiRighe(path);
    for (size_t r = 1; r < righe.size(); ++r) {
        std::istringstream in(righe[r]);
        std::string cella;
        std::getline(in, cella, '\t');
        while (std::getline(in, cella, '\t')) {
            std::replace(cella.begin(), cella.end(), ',', '.');
            somma += std::stod(cella);
        }
    }
    return somma;
}

double sommaBanda(GDALRasterBand& b)
{
    std::vector<float> v(size_t(b.GetXSize()) * size_t(b.GetYSize()));
    EXPECT_EQ(b.RasterIO(GF_Read, 0, 0, b.GetXSize(), b.GetYSize(), v.data(), b.GetXSize(), b.GetYSize(), GDT_Float32,
                         0, 0),
              CE_None);
    double somma = 0;
    for (float x : v) somma += x;
    return somma;
}

} // namespace

TEST(Georiferimento, OptionsPlaceTheDrawingOriginAndFlipY)
{
    const Georiferimento g = georiferimentoDaOpzioni("EPSG:32632", "500000,4500000.5");
    EXPECT_TRUE(g.georiferito());
    EXPECT_DOUBLE_EQ(g.x(10), 500010);
    EXPECT_DOUBLE_EQ(g.y(10), 4499990.5);
    OGRSpatialReference srs;
    ASSERT_EQ(srs.importFromWkt(g.Wkt.c_str()), OGRERR_NONE);
    EXPECT_STREQ(srs.GetAuthorityCode(nullptr), "32632");
}

TEST(Georiferimento, BadOptionsAreRefusedWithTheirReason)
{
    struct Caso {
        std::optional<std::string> crs, origine;
        const char* motivo;
    };
    const Caso casi[] = {
        {"EPSG:999999", "0,0", "not a known CRS"},
        {"32632", "0,0", "--crs takes EPSG:NNNN"},
        {"EPSG:", "0,0", "--crs takes EPSG:NNNN"},
        {"EPSG:32632x", "0,0", "--crs takes EPSG:NNNN"},
        // Degrees and feet: metre offsets would land in the wrong place.
        {"EPSG:4326", "0,0", "not a projected CRS in metres"},
        {"EPSG:2263", "0,0", "not a projected CRS in metres"},
        {"EPSG:32632", "500000", "--origin takes X0,Y0"},
        {"EPSG:32632", "500000;4500000", "--origin takes X0,Y0"},
        {"EPSG:32632", "1,2,3", "--origin takes X0,Y0"},
        {"EPSG:32632", "a,4500000", "--origin takes X0,Y0"},
        {"EPSG:32632", "500000,", "--origin takes X0,Y0"},
        {"EPSG:32632", "nan,1", "--origin takes X0,Y0"},
        {"EPSG:32632", std::nullopt, "go together"},
        {std::nullopt, "0,0", "go together"},
    };
    for (const Caso& c : casi) {
        try {
            scegliGeoriferimento(c.crs, c.origine, std::nullopt);
            ADD_FAILURE() << c.crs.value_or("-") << " " << c.origine.value_or("-") << " was accepted";
        } catch (const CommandError& e) {
            EXPECT_NE(std::string(e.what()).find(c.motivo), std::string::npos) << e.what();
        }
    }
}

TEST(Georiferimento, SumoLocationGivesProjectionAndOffsets)
{
    LocalizzazioneSumo l;
    l.NetOffsetX = -600000;
    l.NetOffsetY = -5000000;
    l.Cornice = CorniceSumo{10, 200};
    // Drawing (x, y) is SUMO (x - 10, 200 - y), which is projected (x - 10 + 600000, 200 - y + 5000000).
    l.ProjParameter = "+proj=utm +zone=32 +ellps=WGS84 +datum=WGS84 +units=m +no_defs";
    Georiferimento g = scegliGeoriferimento(std::nullopt, std::nullopt, l);
    EXPECT_TRUE(g.georiferito());
    EXPECT_DOUBLE_EQ(g.x(15), 600005);
    EXPECT_DOUBLE_EQ(g.y(50), 5000150);

    // Not projected: SUMO's own frame, not georeferenced.
    l.ProjParameter = "!";
    g = scegliGeoriferimento(std::nullopt, std::nullopt, l);
    EXPECT_FALSE(g.georiferito());
    EXPECT_DOUBLE_EQ(g.x(15), 5);
    EXPECT_DOUBLE_EQ(g.y(50), 150);

    // The options win over the network.
    g = scegliGeoriferimento(std::string("EPSG:3003"), std::string("1500000,5000000"), l);
    EXPECT_DOUBLE_EQ(g.x(0), 1500000);
}

// A file that cannot serve as the module is refused with its path and the loader's reason.
TEST(ModuloGis, AFileThatIsNotTheModuleIsNamedWithTheReason)
{
    CartellaTemporanea dir;
    const fs::path testo = fs::path(dir.path()) / "testo.so";
    std::ofstream(testo) << std::string(4096, 'x');
    // A real library, but not the module: GDAL itself.
    Dl_info gdal{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&GDALAllRegister), &gdal), 0);
    struct Caso {
        std::string percorso;
        const char* messaggio;
        const char* motivo;
    };
    const Caso casi[] = {
        {(fs::path(dir.path()) / "manca" / "liblantern_gis.so").string(), "Cannot load the GIS module ",
         "No such file"},
        {testo.string(), "Cannot load the GIS module ", "invalid ELF header"},
        {gdal.dli_fname, "is not the GIS module (no lp_gis_funzioni)", "undefined symbol"},
    };
    for (const Caso& c : casi) {
        try {
            apriModuloGis(c.percorso);
            ADD_FAILURE() << c.percorso << " was accepted";
        } catch (const CommandError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.percorso), std::string::npos) << m;
            EXPECT_NE(m.find(c.messaggio), std::string::npos) << m;
            EXPECT_NE(m.find(c.motivo), std::string::npos) << m;
        }
    }
    // The module the export uses sits beside the binary.
    EXPECT_EQ(&apriModuloGis(percorsoModuloGis()), &moduloGis());
}

TEST(EsportazioneGis, FolderThatCannotHoldFilesIsRefused)
{
    CartellaTemporanea dir;
    const fs::path file = fs::path(dir.path()) / "un file";
    std::ofstream(file) << "x";
    EXPECT_THROW(verificaCartellaGis((file / "gis").string()), IoError);
    EXPECT_THROW(verificaCartellaGis(""), IoError);
    EXPECT_NO_THROW(verificaCartellaGis((fs::path(dir.path()) / "nuova" / "gis").string()));
    EXPECT_TRUE(fs::is_empty(fs::path(dir.path()) / "nuova" / "gis"));
}

// On the sample data: every hit the run counts or the table lists is one point, with typed
// attributes; the band sums equal the matrix files'.
TEST(EsportazioneGis, CollisionsNetworkAndAreasReadBackThroughGdal)
{
    const fs::path sorgente = datiCondivisi() / "replications";
    LP_NEEDS_SHARED_DATA(sorgente);
    CartellaTemporanea dir;
    const fs::path cartella = dir.path();
    fs::copy_file(sorgente / "kestrel" / "roundabout_seed42.txt", cartella / "roundabout_seed42.txt");

    // The reference: the table's rows, recorded as always.
    Sessione conTabella;
    conTabella.Campi.NonMostrareLaTabella = false;
    caricaTraiettorieKestrel(conTabella, (cartella / "roundabout_seed42.txt").string());
    caricaRete(conTabella, (sorgente / "network.txt").string());
    analisiSingola(conTabella);
    size_t urtiTabella = 0;
    for (const RigaCollisione& r : conTabella.Tabella_TXT.collisioni())
        for (const UrtoRiga& u : r.Urti) urtiTabella += u.Trovato;
    ASSERT_GT(urtiTabella, 0u);
    // Kept for an export with the table shown, the rows are the table's own, not a copy.
    Sessione entrambi;
    entrambi.Campi.NonMostrareLaTabella = false;
    entrambi.ConservaCollisioni = true;
    caricaTraiettorieKestrel(entrambi, (cartella / "roundabout_seed42.txt").string());
    analisiSingola(entrambi);
    ASSERT_EQ(entrambi.CollisioniRun.size(), 1u);
    EXPECT_EQ(entrambi.CollisioniRun[0].Righe.get(), &entrambi.Tabella_TXT.collisioni());
    EXPECT_FALSE(entrambi.Tabella_TXT.collisioni().empty());

    // The export with the table hidden.
    Sessione s;
    Messaggi ui;
    s.Ui = &ui;
    s.ConservaCollisioni = true;
    caricaTraiettorieKestrel(s, (cartella / "roundabout_seed42.txt").string());
    caricaRete(s, (sorgente / "network.txt").string());
    analisiSingola(s);
    EXPECT_TRUE(s.Tabella_TXT.collisioni().empty());  // a hidden table stays empty
    const RisultatiAnalisi& r = s.Risultati;
    const fs::path gis = cartella / "gis";
    const std::vector<std::string> scritti =
        esportaGis(s, gis.string(), georiferimentoDaOpzioni("EPSG:32633", "400000,5000000"));
    EXPECT_EQ(scritti, (std::vector<std::string>{(gis / "collisions.gpkg").string(), (gis / "areas.tif").string()}));
    EXPECT_TRUE(ui.testi.empty());  // georeferenced: no warning

    Aperto gpkg = apri(gis / "collisions.gpkg", GDAL_OF_VECTOR);
    ASSERT_TRUE(gpkg);
    OGRLayer* collisioni = gpkg->GetLayerByName("collisions");
    ASSERT_TRUE(collisioni);
    const std::map<std::string, std::pair<OGRFieldType, OGRFieldSubType>> tipi{
        {"dataset", {OFTString, OFSTNone}},      {"instant_s", {OFTReal, OFSTNone}},
        {"vehicle", {OFTString, OFSTNone}},      {"other_vehicle", {OFTString, OFSTNone}},
        {"obstacle", {OFTInteger, OFSTNone}},    {"direction", {OFTString, OFSTNone}},
        {"obstacle_kind", {OFTString, OFSTNone}}, {"speed_kmh", {OFTReal, OFSTNone}},
        {"energy_j", {OFTReal, OFSTNone}},       {"delta_v_kmh", {OFTReal, OFSTNone}},
        {"p_death_belt", {OFTReal, OFSTNone}},   {"counted", {OFTInteger, OFSTBoolean}},
    };
    OGRFeatureDefn* def = collisioni->GetLayerDefn();
    for (const auto& [nome, tipo] : tipi) {
        const int k = def->GetFieldIndex(nome.c_str());
        ASSERT_GE(k, 0) << nome;
        EXPECT_EQ(def->GetFieldDefn(k)->GetType(), tipo.first) << nome;
        EXPECT_EQ(def->GetFieldDefn(k)->GetSubType(), tipo.second) << nome;
    }

    size_t veicoli = 0, contatiVeicoli = 0, contatiOstacoli = 0, ostacoli = 0;
    double sommaEnergia = 0;
    OGREnvelope estensione;
    collisioni->ResetReading();
    for (auto& f : *collisioni) {
        EXPECT_STREQ(f->GetFieldAsString("dataset"), "roundabout_seed42");
        const bool veicolo = f->IsFieldSetAndNotNull(def->GetFieldIndex("other_vehicle"));
        EXPECT_NE(veicolo, f->IsFieldSetAndNotNull(def->GetFieldIndex("obstacle")));
        const std::string direzione = f->GetFieldAsString("direction");
        EXPECT_TRUE(direzione == "straight" || direzione == "left" || direzione == "right") << direzione;
        const bool contato = f->GetFieldAsInteger("counted") != 0;
        (veicolo ? veicoli : ostacoli) += 1;
        if (contato) (veicolo ? contatiVeicoli : contatiOstacoli) += 1;
        if (contato) sommaEnergia += f->GetFieldAsDouble("energy_j");
        if (!contato) {
            EXPECT_EQ(f->GetFieldAsDouble("p_death_belt"), 0.0);
        }
        OGREnvelope e;
        f->GetGeometryRef()->getEnvelope(&e);
        estensione.Merge(e);
    }
    EXPECT_EQ(veicoli, urtiTabella);
    EXPECT_EQ(collisioni->GetFeatureCount(), GIntBig(veicoli + ostacoli));
    EXPECT_EQ(contatiVeicoli, size_t(r.NumCollisioniFR + r.NumCollisioniSX + r.NumCollisioniDX));
    EXPECT_EQ(contatiOstacoli, size_t(r.NumUrtiElastici + r.NumUrtiRigidi));
    EXPECT_GT(contatiOstacoli, 0u);
    // Inside the dataset's extent, Y flipped below the origin.
    EXPECT_GE(estensione.MinX, 400000 - 1);
    EXPECT_LE(estensione.MaxX, 400000 + s.Dataset.EstensioneX + 1);
    EXPECT_LE(estensione.MaxY, 5000000 + 1);
    EXPECT_GE(estensione.MinY, 5000000 - s.Dataset.EstensioneY - 1);

    // The grid holds the counted hits' energies.
    double sommaGriglia = 0;
    for (double e : r.Griglia.GrigliaEnergia) sommaGriglia += e;
    EXPECT_NEAR(sommaEnergia, sommaGriglia, 1e-6 * sommaGriglia);

    OGRLayer* rete = gpkg->GetLayerByName("network");
    ASSERT_TRUE(rete);
    EXPECT_EQ(rete->GetFeatureCount(), GIntBig(s.Rete.Archi.size() + s.Rete.Ostacoli.size()));
    EXPECT_EQ(wkbFlatten(rete->GetGeomType()), wkbPolygon);
    EXPECT_EQ(gpkg->GetLayerByName("zones"), nullptr);  // no zones loaded

    // The raster against the matrix files the area windows write.
    ASSERT_TRUE(SalvaMatriciCollisioni(s, ""));
    ASSERT_TRUE(SalvaMatriciEnergia(s, ""));
    const std::string tabelle = (cartella / "Tabelle").string();
    const SuffissoUscite suffisso;
    struct Banda {
        const char* Nome;
        std::string File;
        double Arrotondamento;  // half the last digit the file writes
    };
    const Banda bande[] = {
        {"count vehicle-vehicle", fileMatriceAree(tabelle, MappeDi::Collisioni, VeicoloVeicolo, suffisso), 0.05},
        {"count vehicle-obstacle", fileMatriceAree(tabelle, MappeDi::Collisioni, VeicoloOstacolo, suffisso), 0.05},
        {"count total", fileMatriceAree(tabelle, MappeDi::Collisioni, Totale, suffisso), 0.05},
        {"energy total [J]", fileMatriceAree(tabelle, MappeDi::Energia, Totale, suffisso), 0.05},
        {"energy mean [J]", fileMatriceExtra(tabelle, QuantitaExtra::EnergiaMedia, suffisso), 0.05},
        {"energy max [J]", fileMatriceExtra(tabelle, QuantitaExtra::EnergiaMax, suffisso), 0.05},
        {"delta-v total [km/h]", fileMatriceExtra(tabelle, QuantitaExtra::VettoreVelocitaTotale, suffisso), 0.05},
        {"delta-v mean [km/h]", fileMatriceExtra(tabelle, QuantitaExtra::VettoreVelocitaMedia, suffisso), 0.05},
        {"deaths with belts", fileMatriceExtra(tabelle, QuantitaExtra::Morti, suffisso), 0.00005},
        {"injuries with belts", fileMatriceExtra(tabelle, QuantitaExtra::Feriti, suffisso), 0.00005},
    };
    Aperto tif = apri(gis / "areas.tif", GDAL_OF_RASTER);
    ASSERT_TRUE(tif);
    ASSERT_EQ(tif->GetRasterCount(), int(BandeAree.size()));
    EXPECT_EQ(tif->GetRasterXSize(), r.Griglia.colonne());
    EXPECT_EQ(tif->GetRasterYSize(), r.Griglia.righe());
    double t[6];
    ASSERT_EQ(tif->GetGeoTransform(t), CE_None);
    EXPECT_EQ(std::vector<double>(t, t + 6),
              (std::vector<double>{400000, r.Griglia.LatoArea, 0, 5000000, 0, -r.Griglia.LatoArea}));
    std::map<std::string, GDALRasterBand*> perNome;
    for (int b = 1; b <= tif->GetRasterCount(); ++b) {
        GDALRasterBand* banda = tif->GetRasterBand(b);
        EXPECT_EQ(banda->GetRasterDataType(), GDT_Float32);
        perNome[banda->GetDescription()] = banda;
    }
    ASSERT_EQ(perNome.size(), BandeAree.size());
    const double celle = double(r.Griglia.righe()) * r.Griglia.colonne();
    for (const Banda& b : bande) {
        ASSERT_TRUE(perNome.count(b.Nome)) << b.Nome;
        const double attesa = sommaMatrice(b.File);
        EXPECT_GT(attesa, 0) << b.File;
        EXPECT_NEAR(sommaBanda(*perNome[b.Nome]), attesa, b.Arrotondamento * celle + 1e-6 * attesa) << b.Nome;
    }
}

// The zones window's zones become rectangles in metres through its scale; an unreadable scale
// leaves the layer out, and says why.
TEST(EsportazioneGis, ZonesAreWrittenInMetresOrLeftOutWithTheReason)
{
    struct Caso {
        const char* scala;
        bool scritte;
    };
    for (const Caso c : {Caso{"2", true}, Caso{"due", false}}) {
        CartellaTemporanea dir;
        Sessione s;
        Messaggi ui;
        s.Ui = &ui;
        s.ConservaCollisioni = true;
        s.CampiZone.scala_TXT = c.scala;
        s.Zone.push_back(Zona{"incrocio", 10, 20, 30, 40});
        const fs::path gis = fs::path(dir.path()) / "gis";
        esportaGis(s, gis.string(), georiferimentoDaOpzioni("EPSG:32632", "500000,4500000"));

        Aperto gpkg = apri(gis / "collisions.gpkg", GDAL_OF_VECTOR);
        ASSERT_TRUE(gpkg) << c.scala;
        OGRLayer* zone = gpkg->GetLayerByName("zones");
        ASSERT_EQ(zone != nullptr, c.scritte) << c.scala;
        if (!c.scritte) {
            ASSERT_EQ(ui.testi.size(), 1u);
            EXPECT_NE(ui.testi[0].find("the zones are left out: "), std::string::npos) << ui.testi[0];
            EXPECT_NE(ui.testi[0].find("scale"), std::string::npos) << ui.testi[0];
            continue;
        }
        EXPECT_TRUE(ui.testi.empty());
        ASSERT_EQ(zone->GetFeatureCount(), 1);
        std::unique_ptr<OGRFeature> f(zone->GetNextFeature());
        ASSERT_TRUE(f);
        EXPECT_STREQ(f->GetFieldAsString("name"), "incrocio");
        // Pixels (10, 20) to (40, 60) at 2 px/m: metres (5, 10) to (20, 30), Y flipped below the origin.
        OGREnvelope e;
        f->GetGeometryRef()->getEnvelope(&e);
        EXPECT_EQ(std::vector<double>({e.MinX, e.MaxX, e.MinY, e.MaxY}),
                  (std::vector<double>{500005, 500020, 4499970, 4499990}));
    }
}
