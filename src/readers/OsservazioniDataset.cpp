#include "readers/OsservazioniDataset.h"

#include "base/Errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

DatasetLetto datasetDaOsservazioni(std::vector<OsservazioneDataset>& osservazioni, double dt,
                                   PuntoD spostamento)
{
    std::stable_sort(osservazioni.begin(), osservazioni.end(), [](const auto& a, const auto& b) {
        return a.fotogramma != b.fotogramma ? a.fotogramma < b.fotogramma : a.identificativo < b.identificativo;
    });
    DatasetLetto result;
    result.PassoTemporale = dt;
    StatoDataset& d = result.Dataset;
    if (osservazioni.empty()) return result;
    const int64_t primo = osservazioni.front().fotogramma;
    CostruttoreIstanti costruttore(d.Istanti, dt, 0.0, NumberFormat::Comma);
    for (size_t i = 0; i < osservazioni.size(); ++i) {
        const OsservazioneDataset& o = osservazioni[i];
        // Times from whole frames, rounded to the microsecond: no drift over long recordings.
        const double t = std::round(double(o.fotogramma - primo) * dt * 1e6) / 1e6;
        auto& voci = d.Istanti[costruttore.colloca(t)].Voci;
        if (voci.empty()) {
            // Records are large: the frame's rows counted, one allocation per instant.
            size_t n = i;
            while (n < osservazioni.size() && osservazioni[n].fotogramma == o.fotogramma) ++n;
            voci.reserve(n - i);
        }
        voci.emplace_back();
        Voce& voce = voci.back();
        voce.Chiave = std::to_string(o.identificativo);
        Veicolo& v = voce.V;
        v.Istante = t;
        v.Identificativo = o.identificativo;
        v.Modello = "none";
        v.Guidatore = "none";
        v.Velocita = o.velocita;
        v.Accelerazione = o.accelerazione;
        v.Corsia = o.corsia;
        v.Lunghezza = v.LunghezzaSagoma = o.lunghezza;
        v.Larghezza = v.LarghezzaSagoma = o.larghezza;
        v.AngoloRotazione = o.direzione;
        collocaSagoma(d, v, o.sagoma, spostamento);
    }
    result.Formato = NumberFormat::Comma;
    result.Messaggio = completaDataset(d, dt, NumberFormat::Comma);
    return result;
}

PuntoD spostamentoDaLimiti(const std::vector<OsservazioneDataset>& osservazioni)
{
    double xmin = std::numeric_limits<double>::infinity(), ymin = xmin;
    for (const auto& o : osservazioni)
        for (const PuntoD& p : o.sagoma) xmin = std::min(xmin, p.X), ymin = std::min(ymin, p.Y);
    if (!std::isfinite(xmin)) return {};
    return {centimetri(13.0 - xmin), centimetri(23.0 - ymin)};
}
