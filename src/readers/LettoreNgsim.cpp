#include "readers/LettoreNgsim.h"

#include "base/Errors.h"
#include "readers/CsvTable.h"
#include "readers/OsservazioniDataset.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kPiede = 0.3048;       // m
constexpr double kPassoFotogramma = 0.1;  // s: NGSIM records at 10 Hz

enum class Campo { Veicolo, Fotogramma, LocaleX, LocaleY, Lunghezza, Larghezza, Velocita, Accelerazione, Corsia };

constexpr std::array<ColonnaCsv<Campo>, 9> kColonne{{
    {"Vehicle_ID", Campo::Veicolo, true},
    {"Frame_ID", Campo::Fotogramma, true},
    {"Local_X", Campo::LocaleX, true},
    {"Local_Y", Campo::LocaleY, true},
    {"v_length", Campo::Lunghezza, true},
    {"v_Width", Campo::Larghezza, true},
    {"v_Vel", Campo::Velocita, true},
    {"v_Acc", Campo::Accelerazione, false},
    {"Lane_ID", Campo::Corsia, false},
}};

struct Riga {
    OsservazioneDataset o;
    PuntoD fronte;  // m, drawing orientation
};

int32_t intero(const CsvTable& t, size_t colonna, std::string_view nome)
{
    const double v = t.numero(colonna);
    if (v != std::floor(v) || std::fabs(v) > 2147483647.0)
        throw ParseError(describeField(t.path(), t.riga(), std::string(nome), notValid(t.testo(colonna), "integer")));
    return int32_t(v);
}

double angolo(PuntoD da, PuntoD a) { return normalizza360(std::atan2(a.Y - da.Y, a.X - da.X) * 180.0 / M_PI); }

} // namespace

DatasetLetto leggiNgsim(const std::string& path)
{
    CsvTable t(path);
    const auto indici = t.posizioni(kColonne);

    std::vector<Riga> righe;
    while (t.next()) {
        Riga r;
        for (size_t k = 0; k < kColonne.size(); ++k) {
            if (indici[k] < 0) continue;
            const size_t c = size_t(indici[k]);
            switch (kColonne[k].campo) {
            case Campo::Veicolo: r.o.identificativo = intero(t, c, kColonne[k].nome); break;
            case Campo::Fotogramma: r.o.fotogramma = intero(t, c, kColonne[k].nome); break;
            case Campo::LocaleX: r.fronte.Y = t.numero(c) * kPiede; break;
            case Campo::LocaleY: r.fronte.X = t.numero(c) * kPiede; break;
            case Campo::Lunghezza: r.o.lunghezza = t.numero(c) * kPiede; break;
            case Campo::Larghezza: r.o.larghezza = t.numero(c) * kPiede; break;
            case Campo::Velocita: r.o.velocita = t.numero(c) * kPiede * 3.6; break;
            case Campo::Accelerazione: r.o.accelerazione = t.numero(c) * kPiede; break;
            case Campo::Corsia: r.o.corsia = intero(t, c, kColonne[k].nome); break;
            }
        }
        righe.push_back(r);
    }

    // Each vehicle's rows in frame order; a repeated (vehicle, frame) keeps its first row.
    std::stable_sort(righe.begin(), righe.end(), [](const Riga& a, const Riga& b) {
        return a.o.identificativo != b.o.identificativo ? a.o.identificativo < b.o.identificativo
                                                        : a.o.fotogramma < b.o.fotogramma;
    });
    const auto doppie = std::unique(righe.begin(), righe.end(), [](const Riga& a, const Riga& b) {
        return a.o.identificativo == b.o.identificativo && a.o.fotogramma == b.o.fotogramma;
    });
    const size_t ripetute = size_t(righe.end() - doppie);
    righe.erase(doppie, righe.end());

    std::vector<OsservazioneDataset> osservazioni;
    osservazioni.reserve(righe.size());
    for (size_t i = 0; i < righe.size();) {
        size_t fine = i;
        while (fine < righe.size() && righe[fine].o.identificativo == righe[i].o.identificativo) ++fine;
        double ultima = 0;  // along the road until the vehicle moves
        bool nota = false;
        for (size_t k = i; k < fine; ++k) {
            const PuntoD p = righe[k].fronte;
            if (k > i && (p.X != righe[k - 1].fronte.X || p.Y != righe[k - 1].fronte.Y)) {
                ultima = angolo(righe[k - 1].fronte, p);
                nota = true;
            } else if (k == i) {
                // The first frame looks ahead to the first position that differs.
                for (size_t j = k + 1; j < fine && !nota; ++j)
                    if (righe[j].fronte.X != p.X || righe[j].fronte.Y != p.Y) {
                        ultima = angolo(p, righe[j].fronte);
                        nota = true;
                    }
            }
            OsservazioneDataset o = righe[k].o;
            o.direzione = ultima;
            o.sagoma = sagomaDaFronte(p, ultima, o.lunghezza, o.larghezza);
            osservazioni.push_back(o);
        }
        i = fine;
    }
    const PuntoD spostamento = spostamentoDaLimiti(osservazioni);
    DatasetLetto letto = datasetDaOsservazioni(osservazioni, kPassoFotogramma, spostamento);
    if (ripetute > 0) {
        const std::string avviso = "ATTENZIONE.\r\n" + std::to_string(ripetute) +
                                   " righe ripetute per lo stesso veicolo e fotogramma: tenuta la prima";
        letto.Messaggio = letto.Messaggio ? avviso + "\r\n" + *letto.Messaggio : avviso;
    }
    return letto;
}
