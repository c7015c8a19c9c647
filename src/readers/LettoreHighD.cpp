#include "readers/LettoreHighD.h"

#include "base/Errors.h"
#include "readers/CsvTable.h"
#include "readers/OsservazioniDataset.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <unordered_map>

namespace {

// The columns of a tracks file that are read; the others are skipped.
enum class Campo { Fotogramma, Id, X, Y, Larghezza, Altezza, VelocitaX, VelocitaY, AccelerazioneX, Corsia };

constexpr std::array<ColonnaCsv<Campo>, 10> kColonne{{
    {"frame", Campo::Fotogramma, true},
    {"id", Campo::Id, true},
    {"x", Campo::X, true},
    {"y", Campo::Y, true},
    {"width", Campo::Larghezza, true},
    {"height", Campo::Altezza, true},
    {"xVelocity", Campo::VelocitaX, true},
    {"yVelocity", Campo::VelocitaY, true},
    {"xAcceleration", Campo::AccelerazioneX, false},
    {"laneId", Campo::Corsia, false},
}};

std::string conSuffisso(const std::string& tracks, const char* suffisso)
{
    const std::string fine = "_tracks.csv";
    std::string base = tracks;
    if (base.size() >= fine.size() && base.compare(base.size() - fine.size(), fine.size(), fine) == 0)
        base.resize(base.size() - fine.size());
    else if (base.size() >= 4 && base.compare(base.size() - 4, 4, ".csv") == 0)
        base.resize(base.size() - 4);
    return base + suffisso;
}

void richiediFile(const std::string& tracks, const std::string& meta)
{
    if (!std::filesystem::is_regular_file(meta))
        throw IoError(tracks + ": a highD tracks file needs its meta file beside it, and " + meta + " is missing");
}

int32_t intero(const CsvTable& t, size_t colonna)
{
    const double v = t.numero(colonna);
    if (v != std::floor(v) || std::fabs(v) > 2147483647.0)
        throw ParseError(describeField(t.path(), t.riga(), "", "'" + std::string(t.testo(colonna)) + "' is not a whole number"));
    return int32_t(v);
}

} // namespace

std::string metaTracceHighD(const std::string& tracksPath) { return conSuffisso(tracksPath, "_tracksMeta.csv"); }
std::string metaRegistrazioneHighD(const std::string& tracksPath) { return conSuffisso(tracksPath, "_recordingMeta.csv"); }

DatasetLetto leggiHighD(const std::string& tracksPath, int ogniN)
{
    if (ogniN < 1) throw CommandError("every N frames: " + std::to_string(ogniN) + " is not a whole number from 1 on");
    const std::string metaTracce = metaTracceHighD(tracksPath);
    const std::string metaRegistrazione = metaRegistrazioneHighD(tracksPath);
    if (!std::filesystem::is_regular_file(tracksPath)) throw IoError(tracksPath + ": the file does not exist");
    richiediFile(tracksPath, metaRegistrazione);
    richiediFile(tracksPath, metaTracce);

    double frequenza = 0;
    {
        CsvTable meta(metaRegistrazione);
        const size_t c = meta.richiesta("frameRate");
        if (!meta.next()) throw ParseError(metaRegistrazione + ", line 2: no recording row");
        frequenza = meta.numero(c);
        if (!(frequenza > 0))
            throw ParseError(describeField(metaRegistrazione, meta.riga(), "frameRate", "the frame rate must be positive"));
    }
    std::unordered_map<int32_t, int32_t> direzioni;  // id -> drivingDirection
    {
        CsvTable meta(metaTracce);
        const size_t cId = meta.richiesta("id");
        const size_t cDir = meta.richiesta("drivingDirection");
        while (meta.next()) direzioni[intero(meta, cId)] = intero(meta, cDir);
    }

    CsvTable t(tracksPath);
    const auto indici = t.posizioni(kColonne);

    std::vector<OsservazioneDataset> osservazioni;
    long long primo = -1;
    while (t.next()) {
        OsservazioneDataset o;
        double x = 0, y = 0, vx = 0, vy = 0;
        for (size_t k = 0; k < kColonne.size(); ++k) {
            if (indici[k] < 0) continue;
            const size_t c = size_t(indici[k]);
            switch (kColonne[k].campo) {
            case Campo::Fotogramma: o.fotogramma = intero(t, c); break;
            case Campo::Id: o.identificativo = intero(t, c); break;
            case Campo::X: x = t.numero(c); break;
            case Campo::Y: y = t.numero(c); break;
            case Campo::Larghezza: o.lunghezza = t.numero(c); break;
            case Campo::Altezza: o.larghezza = t.numero(c); break;
            case Campo::VelocitaX: vx = t.numero(c); break;
            case Campo::VelocitaY: vy = t.numero(c); break;
            case Campo::AccelerazioneX: o.accelerazione = t.numero(c); break;
            case Campo::Corsia: o.corsia = intero(t, c); break;
            }
        }
        if (primo < 0 || o.fotogramma < primo) primo = o.fotogramma;
        // The image frame has Y downwards like the drawing: the velocity's angle is the heading.
        if (vx != 0 || vy != 0) {
            o.direzione = normalizza360(std::atan2(vy, vx) * 180.0 / M_PI);
        } else {
            const auto it = direzioni.find(o.identificativo);
            o.direzione = it != direzioni.end() && it->second == 1 ? 180.0 : 0.0;
        }
        o.velocita = std::hypot(vx, vy) * 3.6;
        const PuntoD centro{x + o.lunghezza / 2.0, y + o.larghezza / 2.0};
        o.sagoma = sagomaDaCentro(centro, o.direzione, o.lunghezza, o.larghezza);
        osservazioni.push_back(o);
    }
    // One frame in N, counted from the recording's first frame in the file.
    if (ogniN > 1) {
        std::erase_if(osservazioni, [&](const OsservazioneDataset& o) { return (o.fotogramma - primo) % ogniN != 0; });
        for (OsservazioneDataset& o : osservazioni) o.fotogramma = primo + (o.fotogramma - primo) / ogniN;
    }
    return datasetDaOsservazioni(osservazioni, double(ogniN) / frequenza, PuntoD{10.0, 20.0});
}
