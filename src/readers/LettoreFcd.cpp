#include "readers/LettoreFcd.h"

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "readers/LettoreReteSumo.h"
#include "readers/SagomaVeicolo.h"
#include "readers/TipiVeicoloSumo.h"
#include "readers/XmlStream.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

// The attributes of a <vehicle> that are read; the others are skipped.
enum class Attributo { Id, X, Y, Angolo, Tipo, Velocita, Accelerazione, Corsia };

struct Colonna {
    std::u16string_view nome;
    Attributo attributo;
};

constexpr std::array<Colonna, 8> kAttributi{{
    {u"id", Attributo::Id},
    {u"x", Attributo::X},
    {u"y", Attributo::Y},
    {u"angle", Attributo::Angolo},
    {u"type", Attributo::Tipo},
    {u"speed", Attributo::Velocita},
    {u"acceleration", Attributo::Accelerazione},
    {u"lane", Attributo::Corsia},
}};

// One vehicle at one timestep as SUMO wrote it (SUMO frame, m/s).
struct Osservazione {
    double x = 0, y = 0, angolo = 0, velocita = 0, accelerazione = 0;
    uint32_t veicolo = 0;  // 0-based, first-appearance order
    uint32_t tipo = 0;     // index into the type names
    int32_t corsia = 0;    // SUMO lane index + 1
};

struct Passo {
    double tempo;
    size_t prima;  // first observation
};

struct Raccolta {
    std::vector<Passo> passi;  // every timestep, empty ones too
    std::vector<Osservazione> osservazioni;
    std::vector<std::string> nomi;
    std::vector<std::string> tipi;
};

// Numbers texts from 0 in order of first appearance, the texts listed in that order.
struct Numerazione {
    std::vector<std::string>& nomi;
    std::unordered_map<std::string, uint32_t> numeri{};

    uint32_t numero(const std::string& testo)
    {
        auto it = numeri.find(testo);
        if (it == numeri.end()) {
            it = numeri.emplace(testo, uint32_t(numeri.size())).first;
            nomi.push_back(testo);
        }
        return it->second;
    }
};

// The text of an attribute as UTF-8 in a buffer kept between calls (no allocation once grown).
const std::string& utf8(QStringView testo, std::string& buffer)
{
    buffer.clear();
    for (const QChar c : testo) {
        if (c.unicode() >= 0x80) {
            buffer = testo.toString().toStdString();
            return buffer;
        }
        buffer.push_back(char(c.unicode()));
    }
    return buffer;
}

double numero(XmlStream& xml, QStringView testo, std::u16string_view nome)
{
    thread_local std::string buffer;
    const std::string& t = utf8(testo, buffer);
    double v = 0;
    // Padding blanks and a leading '+', which XML attributes may carry, are taken.
    if (!NumberFormat::tryParseDouble(t, v, NumberFormat::Point) || !std::isfinite(v))
        xml.fail("vehicle attribute '" + QStringView(nome).toString().toStdString() + "': '" +
                 testo.toString().toStdString() + "' is not a valid number");
    return v;
}

// "edge_2" is lane 2 of its edge; a lane id without that suffix counts as lane 0.
int32_t indiceCorsia(QStringView lane)
{
    const qsizetype u = lane.lastIndexOf(u'_');
    if (u < 0) return 0;
    bool ok = false;
    const int v = lane.mid(u + 1).toInt(&ok);
    return ok ? v : 0;
}

Raccolta raccogli(const std::string& path, const LetturaOpzioni& lettura)
{
    XmlStream xml(path);
    QXmlStreamReader& r = xml.reader();
    Raccolta g;
    Numerazione veicoli{g.nomi};
    Numerazione tipi{g.tipi};
    bool dentroPasso = false;
    size_t elementi = 0;
    std::string chiave;  // reused for every id and type
    for (auto token = xml.next(); token != QXmlStreamReader::EndDocument; token = xml.next()) {
        if (token == QXmlStreamReader::EndElement && r.name() == u"timestep") {
            dentroPasso = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        controllaAnnulla(lettura, path, ++elementi);
        const QStringView nome = r.name();
        if (nome == u"timestep") {
            const QXmlStreamAttributes a = r.attributes();
            if (!a.hasAttribute(QLatin1String("time"))) xml.fail("a timestep without a time");
            const double t = numero(xml, a.value(QLatin1String("time")), u"time");
            if (!g.passi.empty() && !(t > g.passi.back().tempo))
                xml.fail("timestep " + a.value(QLatin1String("time")).toString().toStdString() +
                         " is not after the timestep before it (" +
                         QString::number(g.passi.back().tempo, 'g', 15).toStdString() + ")");
            g.passi.push_back({t, g.osservazioni.size()});
            dentroPasso = true;
        } else if (nome == u"vehicle" && dentroPasso) {
            Osservazione o;
            std::array<bool, kAttributi.size()> visti{};
            for (const QXmlStreamAttribute& at : r.attributes()) {
                const QStringView n = at.name();
                for (size_t k = 0; k < kAttributi.size(); ++k) {
                    // Length and first letter first: most attributes are passed over here.
                    const std::u16string_view nomeK = kAttributi[k].nome;
                    if (size_t(n.size()) != nomeK.size() || n.front().unicode() != nomeK.front() ||
                        n != QStringView(nomeK))
                        continue;
                    visti[k] = true;
                    const QStringView v = at.value();
                    switch (kAttributi[k].attributo) {
                    case Attributo::Id: o.veicolo = veicoli.numero(utf8(v, chiave)); break;
                    case Attributo::X: o.x = numero(xml, v, kAttributi[k].nome); break;
                    case Attributo::Y: o.y = numero(xml, v, kAttributi[k].nome); break;
                    case Attributo::Angolo: o.angolo = numero(xml, v, kAttributi[k].nome); break;
                    case Attributo::Tipo: o.tipo = tipi.numero(utf8(v, chiave)) + 1; break;  // 0: no type given
                    case Attributo::Velocita: o.velocita = numero(xml, v, kAttributi[k].nome); break;
                    case Attributo::Accelerazione: o.accelerazione = numero(xml, v, kAttributi[k].nome); break;
                    case Attributo::Corsia: o.corsia = indiceCorsia(v) + 1; break;
                    }
                    break;
                }
            }
            for (size_t k = 0; k < 4; ++k)  // id, x, y, angle
                if (!visti[k])
                    xml.fail("a vehicle without its '" + QStringView(kAttributi[k].nome).toString().toStdString() +
                             "' attribute");
            g.osservazioni.push_back(o);
        }
    }
    return g;
}

// Times from the first timestep with vehicles, to the microsecond, so that differences of
// times written with a few decimals do not show binary noise.
double relativo(double t, double t0) { return std::round((t - t0) * 1e6) / 1e6; }

} // namespace

DatasetLetto leggiFcd(const std::string& path, const OpzioniSimulatore& opzioni,
                      const LetturaOpzioni& lettura)
{
    // The types first: a faulty type file fails before the long read.
    const TipiVeicoloSumo tipiNoti(opzioni.FileTipi);
    const Raccolta g = raccogli(path, lettura);

    size_t primo = 0;
    while (primo < g.passi.size() && g.passi[primo].prima ==
                                         (primo + 1 < g.passi.size() ? g.passi[primo + 1].prima : g.osservazioni.size()))
        ++primo;
    if (primo == g.passi.size()) throw ParseError(path + ": the file holds no vehicle in any timestep");
    const double t0 = g.passi[primo].tempo;
    const double dt = primo + 1 < g.passi.size() ? relativo(g.passi[primo + 1].tempo, t0) : 0.0;

    std::vector<TipoVeicoloSumo> tipi{tipiNoti.tipo("DEFAULT_VEHTYPE")};
    for (const std::string& t : g.tipi) tipi.push_back(tipiNoti.tipo(t));

    std::vector<std::array<PuntoD, 4>> sagome(g.osservazioni.size());
    std::vector<double> direzioni(g.osservazioni.size());
    double xmin = std::numeric_limits<double>::infinity();
    double ymax = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < g.osservazioni.size(); ++i) {
        const Osservazione& o = g.osservazioni[i];
        const TipoVeicoloSumo& tipo = tipi[o.tipo];
        direzioni[i] = direzioneDaAngoloSumo(o.angolo);
        // In SUMO's frame turned upside down (y_k = -y): the frame's shift is added below.
        sagome[i] = sagomaDaFronte({o.x, -o.y}, direzioni[i], tipo.Lunghezza, tipo.Larghezza);
        for (const PuntoD& p : sagome[i]) {
            xmin = std::min(xmin, p.X);
            ymax = std::max(ymax, -p.Y);
        }
    }
    const CorniceSumo cornice = opzioni.Cornice ? *opzioni.Cornice : corniceDaLimiti(xmin, ymax);

    DatasetLetto result;
    result.PassoTemporale = dt;
    StatoDataset& d = result.Dataset;
    d.NomiVeicoli = g.nomi;
    CostruttoreIstanti costruttore(d.Istanti, dt, 0.0, NumberFormat::Comma);
    for (size_t p = primo; p < g.passi.size(); ++p) {
        const size_t fine = p + 1 < g.passi.size() ? g.passi[p + 1].prima : g.osservazioni.size();
        if (g.passi[p].prima == fine) continue;
        const double t = relativo(g.passi[p].tempo, t0);
        auto& voci = d.Istanti[costruttore.colloca(t)].Voci;
        // Records are large: one allocation per instant, no moves.
        voci.reserve(voci.size() + (fine - g.passi[p].prima));
        for (size_t i = g.passi[p].prima; i < fine; ++i) {
            const Osservazione& o = g.osservazioni[i];
            const TipoVeicoloSumo& tipo = tipi[o.tipo];
            voci.emplace_back();
            Voce& voce = voci.back();
            voce.Chiave = std::to_string(o.veicolo + 1);
            Veicolo& v = voce.V;
            v.Istante = t;
            v.Identificativo = int32_t(o.veicolo + 1);
            v.Modello = o.tipo == 0 ? "DEFAULT_VEHTYPE" : g.tipi[o.tipo - 1];
            v.Guidatore = "none";
            v.Corsia = o.corsia;
            v.Velocita = o.velocita * 3.6;
            v.Accelerazione = o.accelerazione;
            v.Lunghezza = v.LunghezzaSagoma = tipo.Lunghezza;
            v.Larghezza = v.LarghezzaSagoma = tipo.Larghezza;
            v.Altezza = tipo.Altezza;
            v.Peso = tipo.Massa;
            v.AngoloRotazione = direzioni[i];
            collocaSagoma(d, v, sagome[i], {cornice.XOff, cornice.YRif});
        }
    }
    result.Formato = NumberFormat::Comma;
    result.Messaggio = completaDataset(d, dt, NumberFormat::Comma);
    return result;
}
