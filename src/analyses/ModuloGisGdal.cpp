// The GIS module: every call into GDAL/OGR, built apart into liblantern_gis.so (see ModuloGis.h).
// It sees none of the core: the core hands it plain values and turns its error texts into
// exceptions.

#include "analyses/ModuloGis.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The text the last failed call returns; lives until the next call on the thread.
thread_local std::string UltimoErrore;
thread_local std::string UltimoWkt;

// A failure of a write, carried to the entry point as text.
struct Fallimento {
    std::string Testo;
};

void registraDriver()
{
    static std::once_flag fatto;
    std::call_once(fatto, [] { GDALAllRegister(); });
}

// GDAL's messages go to its last-error slot instead of stderr while the module works; a failure
// then names GDAL's reason.
class ErroriGdal {
public:
    ErroriGdal()
    {
        CPLPushErrorHandler(CPLQuietErrorHandler);
        CPLErrorReset();
    }
    ~ErroriGdal() { CPLPopErrorHandler(); }
    ErroriGdal(const ErroriGdal&) = delete;
    ErroriGdal& operator=(const ErroriGdal&) = delete;

    [[noreturn]] static void fallito(const std::string& path, const std::string& cosa)
    {
        const std::string motivo = CPLGetLastErrorMsg();
        throw Fallimento{path + ": " + cosa + (motivo.empty() ? "" : ": " + motivo)};
    }
};

// The entry points' frame: null when `lavoro` worked, else the text of its failure.
template <typename Lavoro>
const char* esegui(Lavoro&& lavoro)
{
    try {
        lavoro();
        return nullptr;
    } catch (const Fallimento& f) {
        UltimoErrore = f.Testo;
    } catch (const std::exception& e) {
        UltimoErrore = std::string("GIS module: ") + e.what();
    } catch (...) {
        UltimoErrore = "GIS module: unknown failure";
    }
    return UltimoErrore.c_str();
}

struct ChiudiDataset {
    void operator()(GDALDataset* d) const { GDALClose(GDALDataset::ToHandle(d)); }
};
using DatasetGdal = std::unique_ptr<GDALDataset, ChiudiDataset>;

DatasetGdal crea(const char* driver, const std::string& path, int x, int y, int bande, GDALDataType tipo,
                 const std::vector<std::string>& opzioni = {})
{
    GDALDriver* d = GetGDALDriverManager()->GetDriverByName(driver);
    if (!d) throw Fallimento{path + ": GDAL has no " + driver + " driver"};
    std::vector<char*> opz;
    for (const std::string& o : opzioni) opz.push_back(const_cast<char*>(o.c_str()));
    opz.push_back(nullptr);
    DatasetGdal ds(d->Create(path.c_str(), x, y, bande, tipo, opz.data()));
    if (!ds) ErroriGdal::fallito(path, "cannot be created");
    return ds;
}

// Closing writes what is still buffered; a failure there is the write's failure.
void chiudi(DatasetGdal ds, const std::string& path)
{
    CPLErrorReset();
    GDALClose(GDALDataset::ToHandle(ds.release()));
    if (CPLGetLastErrorType() >= CE_Failure) ErroriGdal::fallito(path, "cannot be written");
}

std::string comeWkt(const OGRSpatialReference& srs)
{
    char* testo = nullptr;
    const char* const opzioni[] = {"FORMAT=WKT2_2019", nullptr};
    if (srs.exportToWkt(&testo, opzioni) != OGRERR_NONE || !testo) {
        CPLFree(testo);
        return {};
    }
    std::string wkt = testo;
    CPLFree(testo);
    return wkt;
}

void descrivi(const OGRSpatialReference& srs, OGRErr esito, LpGisCrs& crs)
{
    UltimoWkt.clear();
    crs = LpGisCrs{};
    crs.Noto = esito == OGRERR_NONE;
    if (crs.Noto) {
        crs.Proiettato = srs.IsProjected();
        if (crs.Proiettato) crs.MetriPerUnita = srs.GetLinearUnits();
        UltimoWkt = comeWkt(srs);
    }
    crs.Wkt = UltimoWkt.c_str();
}

std::unique_ptr<OGRSpatialReference> sistema(const char* wkt)
{
    auto srs = std::make_unique<OGRSpatialReference>();
    srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    if (wkt && *wkt) {
        srs->importFromWkt(wkt);
    } else {
        // An engineering frame in metres, Y up: a GIS draws it without placing it on Earth.
        srs->SetLocalCS("Lantern Pilot drawing frame (Y up)");
        srs->SetLinearUnits(SRS_UL_METER, 1.0);
    }
    return srs;
}

// The fields of the collisions layer, in order.
enum Campo {
    NomeDataset,
    Istante,
    Veicolo,
    Altro,
    Ostacolo,
    Direzione,
    TipoOstacolo,
    Velocita,
    Angolo,
    TempoUrto,
    AngoloImpatto,
    Durata,
    Energia,
    Gravita,
    DeltaV,
    MortiSenza,
    MortiCon,
    FeritiSenza,
    FeritiCon,
    Contato,
};

struct DefinizioneCampo {
    const char* Nome;
    OGRFieldType Tipo;
    OGRFieldSubType Sottotipo = OFSTNone;
};

const DefinizioneCampo CampiCollisioni[] = {
    {"dataset", OFTString},
    {"instant_s", OFTReal},
    {"vehicle", OFTString},
    {"other_vehicle", OFTString},
    {"obstacle", OFTInteger},
    {"direction", OFTString},
    {"obstacle_kind", OFTString},
    {"speed_kmh", OFTReal},
    {"angle_deg", OFTReal},
    {"collision_time_s", OFTReal},
    {"impact_angle_deg", OFTReal},
    {"distraction_s", OFTReal},
    {"energy_j", OFTReal},
    {"severity_j_s", OFTReal},
    {"delta_v_kmh", OFTReal},
    {"p_death_no_belt", OFTReal},
    {"p_death_belt", OFTReal},
    {"p_injury_no_belt", OFTReal},
    {"p_injury_belt", OFTReal},
    {"counted", OFTInteger, OFSTBoolean},
};
static_assert(std::size(CampiCollisioni) == size_t(Contato) + 1, "one definition per field, in Campo's order");

OGRLayer* creaLayer(GDALDataset& ds, const std::string& path, const char* nome, const OGRSpatialReference& srs,
                    OGRwkbGeometryType tipo)
{
    // The driver copies the reference; older GDAL takes it as non-const all the same.
    OGRLayer* l = ds.CreateLayer(nome, const_cast<OGRSpatialReference*>(&srs), tipo, nullptr);
    if (!l) ErroriGdal::fallito(path, std::string("layer ") + nome + " cannot be created");
    return l;
}

void aggiungiCampo(OGRLayer& l, const std::string& path, const DefinizioneCampo& c)
{
    OGRFieldDefn f(c.Nome, c.Tipo);
    f.SetSubType(c.Sottotipo);
    if (l.CreateField(&f) != OGRERR_NONE) ErroriGdal::fallito(path, std::string("field ") + c.Nome);
}

void scrivi(OGRLayer& l, OGRFeature& f, const std::string& path)
{
    if (l.CreateFeature(&f) != OGRERR_NONE) ErroriGdal::fallito(path, "a feature cannot be written");
}

OGRPolygon poligono(const LpGisQuadrilatero& q)
{
    OGRLinearRing anello;
    for (size_t k = 0; k < 4; ++k) anello.addPoint(q.X[k], q.Y[k]);
    anello.closeRings();
    OGRPolygon poli;
    poli.addRing(&anello);
    return poli;
}

void scriviCollisioni(GDALDataset& ds, const std::string& path, const LpGisVettori& v, const OGRSpatialReference& srs)
{
    OGRLayer* l = creaLayer(ds, path, "collisions", srs, wkbPoint);
    for (const DefinizioneCampo& c : CampiCollisioni) aggiungiCampo(*l, path, c);
    for (size_t k = 0; k < v.NumUrti; ++k) {
        const LpGisUrto& u = v.Urti[k];
        OGRFeature f(l->GetLayerDefn());
        f.SetField(NomeDataset, u.Dataset);
        f.SetField(Istante, u.Istante);
        f.SetField(Veicolo, u.Veicolo);
        // Only the other party's fields are set: a vehicle hit leaves the obstacle's empty.
        if (u.Altro) {
            f.SetField(Altro, u.Altro);
        } else {
            f.SetField(Ostacolo, u.Ostacolo);
            f.SetField(TipoOstacolo, u.TipoOstacolo);
        }
        f.SetField(Direzione, u.Direzione);
        f.SetField(Velocita, u.Velocita);
        f.SetField(Angolo, u.Angolo);
        f.SetField(TempoUrto, u.TempoUrto);
        f.SetField(AngoloImpatto, u.AngoloImpatto);
        f.SetField(Durata, u.Durata);
        f.SetField(Energia, u.Energia);
        f.SetField(DeltaV, u.DeltaV);
        f.SetField(MortiSenza, u.MortiSenza);
        f.SetField(MortiCon, u.MortiCon);
        f.SetField(FeritiSenza, u.FeritiSenza);
        f.SetField(FeritiCon, u.FeritiCon);
        f.SetField(Gravita, u.Gravita);
        f.SetField(Contato, u.Contato ? 1 : 0);
        OGRPoint p(u.X, u.Y);
        f.SetGeometry(&p);
        scrivi(*l, f, path);
    }
}

void scriviRete(GDALDataset& ds, const std::string& path, const LpGisVettori& v, const OGRSpatialReference& srs)
{
    OGRLayer* l = creaLayer(ds, path, "network", srs, wkbPolygon);
    aggiungiCampo(*l, path, {"kind", OFTString});
    aggiungiCampo(*l, path, {"key", OFTInteger});
    for (size_t k = 0; k < v.NumRete; ++k) {
        OGRFeature f(l->GetLayerDefn());
        f.SetField(0, v.Rete[k].Tipo);
        f.SetField(1, v.Rete[k].Chiave);
        OGRPolygon p = poligono(v.Rete[k].Spigoli);
        f.SetGeometry(&p);
        scrivi(*l, f, path);
    }
}

void scriviZone(GDALDataset& ds, const std::string& path, const LpGisVettori& v, const OGRSpatialReference& srs)
{
    if (v.NumZone == 0) return;
    OGRLayer* l = creaLayer(ds, path, "zones", srs, wkbPolygon);
    aggiungiCampo(*l, path, {"name", OFTString});
    for (size_t k = 0; k < v.NumZone; ++k) {
        OGRFeature f(l->GetLayerDefn());
        f.SetField(0, v.Zone[k].Nome);
        OGRPolygon p = poligono(v.Zone[k].Spigoli);
        f.SetGeometry(&p);
        scrivi(*l, f, path);
    }
}

const char* crsDaEpsg(int codice, LpGisCrs* crs)
{
    return esegui([&] {
        OGRSpatialReference srs;
        srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        // GDAL reports an unknown code on its error handler too; the caller's message says it.
        CPLPushErrorHandler(CPLQuietErrorHandler);
        const OGRErr esito = srs.importFromEPSG(codice);
        CPLPopErrorHandler();
        descrivi(srs, esito, *crs);
    });
}

const char* crsDaProj4(const char* proj4, LpGisCrs* crs)
{
    return esegui([&] {
        OGRSpatialReference srs;
        CPLPushErrorHandler(CPLQuietErrorHandler);
        const OGRErr esito = srs.importFromProj4(proj4);
        CPLPopErrorHandler();
        descrivi(srs, esito, *crs);
    });
}

const char* scriviGeoPackage(const char* percorso, const char* nome, const LpGisVettori* v)
{
    return esegui([&] {
        registraDriver();
        ErroriGdal errori;
        const std::string path = nome;
        DatasetGdal ds = crea("GPKG", percorso, 0, 0, 0, GDT_Unknown);
        const auto srs = sistema(v->Wkt);
        if (ds->StartTransaction() != OGRERR_NONE) ErroriGdal::fallito(path, "cannot be written");
        scriviCollisioni(*ds, path, *v, *srs);
        scriviRete(*ds, path, *v, *srs);
        scriviZone(*ds, path, *v, *srs);
        if (ds->CommitTransaction() != OGRERR_NONE) ErroriGdal::fallito(path, "cannot be written");
        chiudi(std::move(ds), path);
    });
}

const char* scriviGeoTiff(const char* percorso, const char* nome, const LpGisRaster* r)
{
    return esegui([&] {
        registraDriver();
        ErroriGdal errori;
        const std::string path = nome;
        DatasetGdal ds = crea("GTiff", percorso, r->Colonne, r->Righe, int(r->NumBande), GDT_Float32,
                              {"COMPRESS=DEFLATE", "INTERLEAVE=BAND"});
        double trasformazione[6];
        std::copy(std::begin(r->Trasformazione), std::end(r->Trasformazione), trasformazione);
        if (ds->SetGeoTransform(trasformazione) != CE_None) ErroriGdal::fallito(path, "cannot be georeferenced");
        const auto srs = sistema(r->Wkt);
        if (ds->SetSpatialRef(srs.get()) != CE_None) ErroriGdal::fallito(path, "cannot be georeferenced");
        std::vector<float> celle(size_t(r->Righe) * size_t(r->Colonne));
        for (size_t b = 0; b < r->NumBande; ++b) {
            const LpGisBanda& v = r->Bande[b];
            for (size_t i = 0; i < celle.size(); ++i) celle[i] = i < v.NumValori ? float(v.Valori[i]) : 0.0f;
            GDALRasterBand* banda = ds->GetRasterBand(int(b) + 1);
            banda->SetDescription(v.Descrizione);
            if (banda->RasterIO(GF_Write, 0, 0, r->Colonne, r->Righe, celle.data(), r->Colonne, r->Righe,
                                GDT_Float32, 0, 0) != CE_None)
                ErroriGdal::fallito(path, "cannot be written");
        }
        chiudi(std::move(ds), path);
    });
}

const LpGisFunzioni Funzioni{LpGisVersione, crsDaEpsg, crsDaProj4, scriviGeoPackage, scriviGeoTiff};

} // namespace

extern "C" __attribute__((visibility("default"))) const LpGisFunzioni* lp_gis_funzioni(void)
{
    return &Funzioni;
}
