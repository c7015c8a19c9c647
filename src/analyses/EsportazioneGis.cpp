#include "analyses/EsportazioneGis.h"

#include "analyses/ModuloGis.h"
#include "analyses/Zone.h"
#include "base/AtomicFile.h"
#include "base/Errors.h"
#include "maps/MappeAree.h"
#include "maps/MatriciAree.h"

#include <cstdio>
#include <filesystem>

namespace {

const char* const NomiDirezioni[3] = {"straight", "left", "right"};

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

// The module tells a failed write as text, naming the file and GDAL's reason.
void scritto(const char* errore)
{
    if (errore) throw IoError(errore);
}

LpGisQuadrilatero quadrilatero(const Georiferimento& g, const std::array<PuntoF, 4>& spigoli)
{
    LpGisQuadrilatero q{};
    for (size_t k = 0; k < spigoli.size(); ++k) {
        q.X[k] = g.x(spigoli[k].X);
        q.Y[k] = g.y(spigoli[k].Y);
    }
    return q;
}

// The examined vehicle's fields, from a table row or from an obstacle hit (which carries them).
template <typename Riga>
void campiVeicolo(LpGisUrto& p, const std::string& dataset, const Riga& r)
{
    p.Dataset = dataset.c_str();
    p.Istante = r.Istante;
    p.Veicolo = r.Chiave.c_str();
    p.Velocita = r.Velocita;
    p.Angolo = r.Angolo;
}

// The fields a hit on a vehicle and a hit on an obstacle share.
template <typename Urto>
void campiUrto(LpGisUrto& p, const Urto& u, const Georiferimento& g)
{
    p.TempoUrto = u.Tempo;
    p.AngoloImpatto = u.AngoloE;
    p.Durata = u.Durata;
    p.Energia = u.Energia;
    p.DeltaV = u.DeltaV;
    p.MortiSenza = double(u.MortiSenzaCinture);
    p.MortiCon = double(u.MortiConCinture);
    p.FeritiSenza = double(u.FeritiSenzaCinture);
    p.FeritiCon = double(u.FeritiConCinture);
    p.X = g.x(u.Punto.X);
    p.Y = g.y(u.Punto.Y);
}

// Every hit the session kept, dataset by dataset: the vehicle hits, then the obstacle hits. The
// texts point into the session.
std::vector<LpGisUrto> urti(const Sessione& s, const Georiferimento& g)
{
    std::vector<LpGisUrto> punti;
    const double limite = s.Imp.LimiteEnergiaMinima;
    static const RigheCollisione nessuna;
    for (const CollisioniDataset& d : s.CollisioniRun) {
        for (const RigaCollisione& r : d.Righe ? *d.Righe : nessuna)
            for (size_t dir = 0; dir < 3; ++dir) {
                const UrtoRiga& u = r.Urti[dir];
                if (!u.Trovato) continue;
                LpGisUrto p{};
                campiVeicolo(p, d.NomeDataset, r);
                campiUrto(p, u, g);
                p.Altro = u.ChiaveAltro.c_str();
                p.Direzione = NomiDirezioni[dir];
                p.Gravita = u.Gravita;
                p.Contato = u.Energia > limite;
                punti.push_back(p);
            }
        for (const UrtoOstacoloRiga& u : d.Ostacoli) {
            LpGisUrto p{};
            campiVeicolo(p, d.NomeDataset, u);
            campiUrto(p, u, g);
            p.Ostacolo = u.Ostacolo;
            p.TipoOstacolo = u.TipoOstacolo.c_str();
            p.Direzione = NomiDirezioni[size_t(u.Direzione) % 3];
            // As for two vehicles: energy over the distraction time, 0 without a positive time.
            p.Gravita = u.Durata > 0 ? u.Energia / u.Durata : 0.0;
            p.Contato = u.Contato;
            punti.push_back(p);
        }
    }
    return punti;
}

std::vector<LpGisElementoRete> elementiRete(const Rete& rete, const Georiferimento& g)
{
    std::vector<LpGisElementoRete> elementi;
    for (size_t k = 0; k < rete.Archi.size(); ++k)
        elementi.push_back({"link", int(k), quadrilatero(g, rete.Archi[k].Spigoli)});
    for (size_t k = 0; k < rete.Ostacoli.size(); ++k)
        elementi.push_back({rete.Ostacoli[k].Tipo.c_str(), int(k), quadrilatero(g, rete.Ostacoli[k].Spigoli)});
    return elementi;
}

// The zones in metres; none when their scale cannot be read (the user is told).
std::vector<LpGisZona> zone(Sessione& s, const Georiferimento& g)
{
    std::vector<LpGisZona> zone;
    if (s.Zone.empty()) return zone;
    double scala = 0;
    try {
        scala = leggiScalaZone(s.CampiZone, s.Formato);
    } catch (const std::runtime_error& e) {
        s.Ui->messaggio(std::string("GIS export: the zones are left out: ") + e.what());
        return zone;
    }
    for (const Zona& z : s.Zone) {
        const float x0 = float(metriDaPixel(z.X, scala)), y0 = float(metriDaPixel(z.Y, scala));
        const float x1 = float(metriDaPixel(z.X + z.Larghezza, scala)), y1 = float(metriDaPixel(z.Y + z.Altezza, scala));
        zone.push_back({z.Nome.c_str(), quadrilatero(g, {PuntoF{x0, y0}, PuntoF{x1, y0}, PuntoF{x1, y1}, PuntoF{x0, y1}})});
    }
    return zone;
}

std::string scriviGeoPackage(const LpGisFunzioni& gis, Sessione& s, const std::string& cartella,
                             const Georiferimento& g)
{
    const std::vector<LpGisUrto> punti = urti(s, g);
    const std::vector<LpGisElementoRete> rete = elementiRete(s.Rete, g);
    const std::vector<LpGisZona> zoneMetri = zone(s, g);
    const LpGisVettori vettori{g.Wkt.c_str(), punti.data(),     punti.size(),    rete.data(),
                               rete.size(),   zoneMetri.data(), zoneMetri.size()};
    const std::string path = cartella + "/collisions.gpkg";
    FileTemporaneo file(path);
    scritto(gis.ScriviGeoPackage(file.temporaneo().c_str(), path.c_str(), &vettori));
    file.mettiAPosto();
    return path;
}

std::string scriviGeoTiff(const LpGisFunzioni& gis, const Sessione& s, const std::string& cartella,
                          const Georiferimento& g)
{
    const Griglia& griglia = s.Risultati.Griglia;
    // The same values the matrix files are written from.
    const ValoriAree conteggi = valoriCollisioni(griglia);
    const ValoriAree energie = valoriEnergia(griglia);
    const std::vector<MatriceExtra> extra = matriciExtra(griglia);
    auto valoreExtra = [&](QuantitaExtra q) -> const std::vector<double>& {
        for (const MatriceExtra& m : extra)
            if (m.Quantita == q) return m.Valori;
        throw std::logic_error("missing per-cell matrix");
    };
    const std::array<const std::vector<double>*, BandeAree.size()> valori{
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
    std::array<std::string, BandeAree.size()> descrizioni;
    std::array<LpGisBanda, BandeAree.size()> bande{};
    for (size_t b = 0; b < bande.size(); ++b) {
        descrizioni[b] = BandeAree[b];
        bande[b] = {descrizioni[b].c_str(), valori[b]->data(), valori[b]->size()};
    }
    // Row 0 is the grid's top edge, y = 0 of the drawing frame; rows go down, Y goes down.
    const LpGisRaster raster{g.Wkt.c_str(),
                             griglia.colonne(),
                             griglia.righe(),
                             {g.x(0), griglia.LatoArea, 0, g.y(0), 0, -griglia.LatoArea},
                             bande.data(),
                             bande.size()};

    const std::string path = cartella + "/areas.tif";
    FileTemporaneo file(path);
    scritto(gis.ScriviGeoTiff(file.temporaneo().c_str(), path.c_str(), &raster));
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

void verificaModuloGis()
{
    moduloGis();
}

std::vector<std::string> esportaGis(Sessione& s, const std::string& cartella, const Georiferimento& frame)
{
    // Without the kept collisions the layer would look complete and be empty.
    if (!s.ConservaCollisioni)
        throw CommandError("Export to GIS: the analysis did not keep its collisions; run it again to export it");
    const LpGisFunzioni& gis = moduloGis();
    creaCartelle(cartella);
    std::vector<std::string> scritti;
    scritti.push_back(scriviGeoPackage(gis, s, cartella, frame));
    if (s.Imp.AnalisiAree && !s.Risultati.Griglia.vuota()) scritti.push_back(scriviGeoTiff(gis, s, cartella, frame));
    if (!frame.georiferito())
        s.Ui->messaggio("GIS export: the files in " + cartella + " are in " + frame.Descrizione +
                        " (metres, Y up), not georeferenced: no projected CRS was given and no projected SUMO "
                        "network is loaded");
    return scritti;
}
