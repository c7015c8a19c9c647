#include "analyses/EsportazioneGis.h"

#include "analyses/Zone.h"
#include "base/AtomicFile.h"
#include "base/Errors.h"
#include "maps/MappeAree.h"
#include "maps/MatriciAree.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <mutex>

namespace {

const char* const NomiDirezioni[3] = {"straight", "left", "right"};

void registraDriver()
{
    static std::once_flag fatto;
    std::call_once(fatto, [] { GDALAllRegister(); });
}

// GDAL's messages go to its last-error slot instead of stderr while an export runs; a failure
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
        throw IoError(path + ": " + cosa + (motivo.empty() ? "" : ": " + motivo));
    }
};

struct ChiudiDataset {
    void operator()(GDALDataset* d) const { GDALClose(GDALDataset::ToHandle(d)); }
};
using DatasetGdal = std::unique_ptr<GDALDataset, ChiudiDataset>;

// A file written under a temporary name beside its place; gone unless it was moved in place.
class FileTemporaneo {
public:
    explicit FileTemporaneo(const std::string& path) : mPath(path), mTemporaneo(temporaryPathBeside(path)) {}
    ~FileTemporaneo()
    {
        if (!mTemporaneo.empty()) std::remove(mTemporaneo.c_str());
    }
    FileTemporaneo(const FileTemporaneo&) = delete;
    FileTemporaneo& operator=(const FileTemporaneo&) = delete;
    const std::string& temporaneo() const { return mTemporaneo; }
    void mettiAPosto()
    {
        moveIntoPlace(mTemporaneo, mPath);
        mTemporaneo.clear();
    }

private:
    std::string mPath;
    std::string mTemporaneo;
};

DatasetGdal crea(const char* driver, const std::string& path, int x, int y, int bande, GDALDataType tipo,
             const std::vector<std::string>& opzioni = {})
{
    GDALDriver* d = GetGDALDriverManager()->GetDriverByName(driver);
    if (!d) throw IoError(path + ": GDAL has no " + driver + " driver");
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

std::unique_ptr<OGRSpatialReference> sistema(const Georiferimento& g)
{
    auto srs = std::make_unique<OGRSpatialReference>();
    srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    if (!g.Wkt.empty()) {
        srs->importFromWkt(g.Wkt.c_str());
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

OGRPoint punto(const Georiferimento& g, PuntoF p) { return OGRPoint(g.x(p.X), g.y(p.Y)); }

OGRPolygon poligono(const Georiferimento& g, const std::array<PuntoF, 4>& spigoli)
{
    OGRLinearRing anello;
    for (const PuntoF& p : spigoli) anello.addPoint(g.x(p.X), g.y(p.Y));
    anello.closeRings();
    OGRPolygon poli;
    poli.addRing(&anello);
    return poli;
}

// The fields a hit on a vehicle and a hit on an obstacle share.
template <typename Urto>
void campiUrto(OGRFeature& f, const Urto& u)
{
    f.SetField(TempoUrto, u.Tempo);
    f.SetField(AngoloImpatto, u.AngoloE);
    f.SetField(Durata, u.Durata);
    f.SetField(Energia, u.Energia);
    f.SetField(DeltaV, u.DeltaV);
    f.SetField(MortiSenza, double(u.MortiSenzaCinture));
    f.SetField(MortiCon, double(u.MortiConCinture));
    f.SetField(FeritiSenza, double(u.FeritiSenzaCinture));
    f.SetField(FeritiCon, double(u.FeritiConCinture));
}

void scriviCollisioni(GDALDataset& ds, const std::string& path, const Sessione& s, const Georiferimento& g,
                      const OGRSpatialReference& srs)
{
    OGRLayer* l = creaLayer(ds, path, "collisions", srs, wkbPoint);
    for (const DefinizioneCampo& c : CampiCollisioni) aggiungiCampo(*l, path, c);
    const double limite = s.Imp.LimiteEnergiaMinima;
    for (const CollisioniDataset& d : s.CollisioniRun) {
        for (const RigaCollisione& r : d.Righe)
            for (size_t dir = 0; dir < 3; ++dir) {
                const UrtoRiga& u = r.Urti[dir];
                if (!u.Trovato) continue;
                OGRFeature f(l->GetLayerDefn());
                f.SetField(NomeDataset, d.NomeDataset.c_str());
                f.SetField(Istante, r.Istante);
                f.SetField(Veicolo, r.Chiave.c_str());
                f.SetField(Altro, u.ChiaveAltro.c_str());
                f.SetField(Direzione, NomiDirezioni[dir]);
                f.SetField(Velocita, r.Velocita);
                f.SetField(Angolo, r.Angolo);
                campiUrto(f, u);
                f.SetField(Gravita, u.Gravita);
                f.SetField(Contato, u.Energia > limite ? 1 : 0);
                OGRPoint p = punto(g, u.Punto);
                f.SetGeometry(&p);
                scrivi(*l, f, path);
            }
        for (const UrtoOstacoloRiga& u : d.Ostacoli) {
            OGRFeature f(l->GetLayerDefn());
            f.SetField(NomeDataset, d.NomeDataset.c_str());
            f.SetField(Istante, u.Istante);
            f.SetField(Veicolo, u.Chiave.c_str());
            f.SetField(Ostacolo, u.Ostacolo);
            f.SetField(Direzione, NomiDirezioni[size_t(u.Direzione) % 3]);
            f.SetField(TipoOstacolo, u.TipoOstacolo.c_str());
            f.SetField(Velocita, u.Velocita);
            f.SetField(Angolo, u.Angolo);
            campiUrto(f, u);
            // As for two vehicles: energy over the distraction time, 0 without a positive time.
            f.SetField(Gravita, u.Durata > 0 ? u.Energia / u.Durata : 0.0);
            f.SetField(Contato, u.Contato ? 1 : 0);
            OGRPoint p = punto(g, u.Punto);
            f.SetGeometry(&p);
            scrivi(*l, f, path);
        }
    }
}

void scriviRete(GDALDataset& ds, const std::string& path, const Rete& rete, const Georiferimento& g,
                const OGRSpatialReference& srs)
{
    OGRLayer* l = creaLayer(ds, path, "network", srs, wkbPolygon);
    aggiungiCampo(*l, path, {"kind", OFTString});
    aggiungiCampo(*l, path, {"key", OFTInteger});
    auto aggiungi = [&](const std::array<PuntoF, 4>& spigoli, const std::string& tipo, size_t chiave) {
        OGRFeature f(l->GetLayerDefn());
        f.SetField(0, tipo.c_str());
        f.SetField(1, int(chiave));
        OGRPolygon p = poligono(g, spigoli);
        f.SetGeometry(&p);
        scrivi(*l, f, path);
    };
    for (size_t k = 0; k < rete.Archi.size(); ++k) aggiungi(rete.Archi[k].Spigoli, "link", k);
    for (size_t k = 0; k < rete.Ostacoli.size(); ++k) aggiungi(rete.Ostacoli[k].Spigoli, rete.Ostacoli[k].Tipo, k);
}

void scriviZone(GDALDataset& ds, const std::string& path, Sessione& s, const Georiferimento& g,
                const OGRSpatialReference& srs)
{
    if (s.Zone.empty()) return;
    double scala = 0;
    try {
        scala = leggiScalaZone(s.CampiZone, s.Formato);
    } catch (const std::runtime_error& e) {
        s.Ui->messaggio(std::string("GIS export: the zones are left out: ") + e.what());
        return;
    }
    OGRLayer* l = creaLayer(ds, path, "zones", srs, wkbPolygon);
    aggiungiCampo(*l, path, {"name", OFTString});
    for (const Zona& z : s.Zone) {
        const float x0 = float(metriDaPixel(z.X, scala)), y0 = float(metriDaPixel(z.Y, scala));
        const float x1 = float(metriDaPixel(z.X + z.Larghezza, scala)), y1 = float(metriDaPixel(z.Y + z.Altezza, scala));
        OGRFeature f(l->GetLayerDefn());
        f.SetField(0, z.Nome.c_str());
        OGRPolygon p = poligono(g, {PuntoF{x0, y0}, PuntoF{x1, y0}, PuntoF{x1, y1}, PuntoF{x0, y1}});
        f.SetGeometry(&p);
        scrivi(*l, f, path);
    }
}

std::string scriviGeoPackage(Sessione& s, const std::string& cartella, const Georiferimento& g)
{
    const std::string path = cartella + "/collisions.gpkg";
    FileTemporaneo file(path);
    {
        DatasetGdal ds = crea("GPKG", file.temporaneo(), 0, 0, 0, GDT_Unknown);
        const auto srs = sistema(g);
        if (ds->StartTransaction() != OGRERR_NONE) ErroriGdal::fallito(path, "cannot be written");
        scriviCollisioni(*ds, path, s, g, *srs);
        scriviRete(*ds, path, s.Rete, g, *srs);
        scriviZone(*ds, path, s, g, *srs);
        if (ds->CommitTransaction() != OGRERR_NONE) ErroriGdal::fallito(path, "cannot be written");
        chiudi(std::move(ds), path);
    }
    file.mettiAPosto();
    return path;
}

std::string scriviGeoTiff(const Sessione& s, const std::string& cartella, const Georiferimento& g)
{
    const Griglia& griglia = s.Risultati.Griglia;
    const int righe = griglia.righe(), colonne = griglia.colonne();
    // The same values the matrix files are written from.
    const ValoriAree conteggi = valoriCollisioni(griglia);
    const ValoriAree energie = valoriEnergia(griglia);
    const std::vector<MatriceExtra> extra = matriciExtra(griglia);
    auto valoreExtra = [&](QuantitaExtra q) -> const std::vector<double>& {
        for (const MatriceExtra& m : extra)
            if (m.Quantita == q) return m.Valori;
        throw std::logic_error("missing per-cell matrix");
    };
    const std::array<const std::vector<double>*, BandeAree.size()> bande{
        &conteggi.Valori[VeicoloVeicolo],
        &conteggi.Valori[VeicoloOstacolo],
        &conteggi.Valori[Totale],
        &energie.Valori[Totale],
        &valoreExtra(QuantitaExtra::EnergiaMedia),
        &valoreExtra(QuantitaExtra::EnergiaMax),
        &valoreExtra(QuantitaExtra::VettoreVelocitaTotale),
        &valoreExtra(QuantitaExtra::VettoreVelocitaMedia),
        &valoreExtra(QuantitaExtra::Morti),
        &valoreExtra(QuantitaExtra::Feriti),
    };

    const std::string path = cartella + "/areas.tif";
    FileTemporaneo file(path);
    {
        DatasetGdal ds = crea("GTiff", file.temporaneo(), colonne, righe, int(bande.size()), GDT_Float32,
                          {"COMPRESS=DEFLATE", "INTERLEAVE=BAND"});
        // Row 0 is the grid's top edge, y = 0 of the drawing frame; rows go down, Y goes down.
        double trasformazione[6] = {g.x(0), griglia.LatoArea, 0, g.y(0), 0, -griglia.LatoArea};
        if (ds->SetGeoTransform(trasformazione) != CE_None) ErroriGdal::fallito(path, "cannot be georeferenced");
        const auto srs = sistema(g);
        if (ds->SetSpatialRef(srs.get()) != CE_None) ErroriGdal::fallito(path, "cannot be georeferenced");
        std::vector<float> celle(size_t(righe) * size_t(colonne));
        for (size_t b = 0; b < bande.size(); ++b) {
            const std::vector<double>& v = *bande[b];
            for (size_t i = 0; i < celle.size(); ++i) celle[i] = i < v.size() ? float(v[i]) : 0.0f;
            GDALRasterBand* banda = ds->GetRasterBand(int(b) + 1);
            banda->SetDescription(std::string(BandeAree[b]).c_str());
            if (banda->RasterIO(GF_Write, 0, 0, colonne, righe, celle.data(), colonne, righe, GDT_Float32, 0, 0) !=
                CE_None)
                ErroriGdal::fallito(path, "cannot be written");
        }
        chiudi(std::move(ds), path);
    }
    file.mettiAPosto();
    return path;
}

// The folder and any missing parents.
void creaCartelle(const std::string& cartella)
{
    std::error_code errore;
    if (std::filesystem::is_directory(cartella, errore)) return;
    std::filesystem::create_directories(cartella, errore);
    if (errore || !std::filesystem::is_directory(cartella))
        throw IoError("Cannot create the folder '" + cartella + "': " +
                      (errore ? errore.message() : std::string("a file of that name is in the way")));
}

} // namespace

void verificaCartellaGis(const std::string& cartella)
{
    if (cartella.empty()) throw IoError("--gis needs a folder");
    creaCartelle(cartella);
    // Creating the folder is not enough: it may exist and be read-only.
    const std::string prova = temporaryPathBeside(cartella + "/collisions.gpkg");
    std::FILE* f = std::fopen(prova.c_str(), "wb");
    if (!f) throw IoError(cartella + ": the GIS files cannot be written in this folder");
    std::fclose(f);
    std::remove(prova.c_str());
}

std::vector<std::string> esportaGis(Sessione& s, const std::string& cartella, const Georiferimento& frame)
{
    // Without the kept collisions the layer would look complete and be empty.
    if (!s.ConservaCollisioni)
        throw CommandError("Export to GIS: the analysis did not keep its collisions; run it again to export it");
    registraDriver();
    creaCartelle(cartella);
    ErroriGdal errori;
    std::vector<std::string> scritti;
    scritti.push_back(scriviGeoPackage(s, cartella, frame));
    if (s.Imp.AnalisiAree && !s.Risultati.Griglia.vuota()) scritti.push_back(scriviGeoTiff(s, cartella, frame));
    if (!frame.georiferito())
        s.Ui->messaggio("GIS export: the files in " + cartella + " are in " + frame.Descrizione +
                        " (metres, Y up), not georeferenced: no projected CRS was given and no projected SUMO "
                        "network is loaded");
    return scritti;
}
