#include "readers/LettoreSsam.h"

#include "base/Errors.h"
#include "model/Geometria.h"
#include "base/NumberFormat.h"
#include "base/LineStream.h"
#include "base/TextLines.h"

#include <cmath>
#include <stdexcept>

void CalcolaScostamentoCoordinate(double x1, double y1, double x2, double y2, double h, double& dx, double& dy,
                                  const std::function<void(const std::string&)>& console)
{
    try {
        if (x1 == x2) {
            dx = h;
            dy = 0;
        } else if (y1 == y2) {
            dx = 0;
            dy = h;
        } else {
            const double m = (y2 - y1) / (x2 - x1);
            const double m2 = m * m;
            // A slope so flat or so steep that its square leaves the double range fails the
            // way the division by it would.
            if (m2 == 0) throw std::domain_error("Floating point division by zero");
            if (std::isinf(m2)) throw std::overflow_error("Floating point overflow");
            dx = h * std::sqrt(1 / (1 / m2 + 1));
            dy = std::fabs(-dx / m);
        }
        if (y2 > y1) dx = -dx;
        if (x2 < x1) dy = -dy;
    } catch (const std::exception& e) {
        if (console) console(std::string("ERRORE CalcolaScostamentoCoordinate():") + e.what());
    }
}

double CalcolaAngoloDirezione(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (dy == 0) return dx >= 0 ? 0.0 : 180.0;
    if (dx == 0) return dy > 0 ? 90.0 : 270.0;
    double r = std::atan(dy / dx) * 180 / M_PI;
    if (dx < 0) r = r + 180;
    else if (dy < 0) r = r + 360;
    return r;
}

namespace {

constexpr size_t kPrimaRiga = 15;
constexpr size_t kCampiVeicolo = 12;

// The names SSAM gives the fields of a vehicle line.
const char* const kNomiCampi[kCampiVeicolo] = {"time",  "id",    "link",   "lane",  "frontX", "frontY",
                                               "rearX", "rearY", "length", "width", "speed",  "acceleration"};

class Lettura {
public:
    explicit Lettura(const std::string& path) : mPath(path) {}

    [[noreturn]] void fail(size_t line, const std::string& field, const std::string& reason) const
    {
        throw ParseError(describeField(mPath, static_cast<long long>(line) + 1, field, reason));
    }

    void checkVehicleLine(const std::vector<std::string_view>& fields, size_t line) const
    {
        if (fields.size() < kCampiVeicolo)
            fail(line, "", "a vehicle line needs 12 fields, this one has " + std::to_string(fields.size()));
    }

    double number(const std::vector<std::string_view>& fields, size_t k, size_t line) const
    {
        double v;
        if (!NumberFormat::tryParseDouble(fields[k], v, NumberFormat::Point))
            fail(line, kNomiCampi[k], notValid(fields[k], "number"));
        return v;
    }

    int32_t integer(const std::vector<std::string_view>& fields, size_t k, size_t line) const
    {
        int32_t v;
        if (!NumberFormat::tryParseInt32(fields[k], v))
            fail(line, kNomiCampi[k], notValid(fields[k], "integer"));
        return v;
    }

    double time(std::string_view text, size_t line) const
    {
        double v;
        if (!NumberFormat::tryParseDouble(text, v, NumberFormat::Point))
            fail(line, "time", notValid(text, "number"));
        return v;
    }

private:
    const std::string& mPath;
};

} // namespace

DatasetLetto leggiSsam(const std::string& path, const std::function<void(const std::string&)>& console)
{
    return leggiSsam(path, console, LetturaOpzioni{});
}

DatasetLetto leggiSsam(const std::string& path, const std::function<void(const std::string&)>& console,
                       const LetturaOpzioni& opzioni)
{
    // Numbers are read with a point; the messages after the rows, and everything after a
    // successful load, use a comma.
    // Streamed, never the whole text in memory: the whole file for the coordinate range, the head
    // up to the second time line for the step, then the rows, which need both.
    LineStream in(path);
    std::string_view line;
    const Lettura lettura(path);
    FieldSplitter splitter(',');

    // Smallest raw coordinates, in single precision.
    float mx = 1e9f, my = 1e9f;
    size_t righe = 0;
    while (in.next(line)) {
        const size_t i = in.lineIndex();
        controllaAnnulla(opzioni, path, i);
        righe = i + 1;
        if (i < kPrimaRiga) continue;
        if (i == kPrimaRiga && (isBlankLine(line) || splitter.split(line).size() != 1))
            lettura.fail(kPrimaRiga, "", "line 16 must be a time line (one field), found '" + std::string(line) + "'");
        if (isBlankLine(line)) continue;
        const auto& f = splitter.split(line);
        if (f.size() <= 1) continue;
        lettura.checkVehicleLine(f, i);
        for (size_t k : {size_t(4), size_t(6)}) {
            double v = lettura.number(f, k, i);
            if (v < mx) mx = float(v);
        }
        for (size_t k : {size_t(5), size_t(7)}) {
            double v = lettura.number(f, k, i);
            if (v < my) my = float(v);
        }
    }
    if (righe <= kPrimaRiga)
        throw ParseError(path + ": an SSAM file has 15 header lines and a time line at line 16; this one has " +
                         std::to_string(righe) + " lines");
    const double ox = mx < 0 ? -double(mx) : 10 - double(mx);
    const double oy = std::fabs(double(my));

    // Time step: the difference between the first two time lines, unchecked.
    double dt = -1;
    double t0 = 0;
    in.rewind();
    while (in.next(line)) {
        const size_t i = in.lineIndex();
        if (i < kPrimaRiga || isBlankLine(line)) continue;
        const auto& f = splitter.split(line);
        if (f.size() != 1) continue;
        const double t = lettura.time(f[0], i);
        if (i == kPrimaRiga) t0 = t;
        if (dt >= 0) {
            dt = t - dt;
            break;
        }
        dt = t;
    }

    DatasetLetto result;
    result.PassoTemporale = dt;
    StatoDataset& d = result.Dataset;
    std::optional<CostruttoreIstanti> costruttore;
    try {
        costruttore.emplace(d.Istanti, dt, t0, NumberFormat::Point);
    } catch (const std::runtime_error& e) {
        lettura.fail(kPrimaRiga, "time", e.what());
    }
    size_t corrente = 0;
    in.rewind();
    while (in.next(line)) {
        const size_t i = in.lineIndex();
        controllaAnnulla(opzioni, path, i);
        if (i < kPrimaRiga || isBlankLine(line)) continue;
        const auto& f = splitter.split(line);
        if (f.size() == 1) {
            const double t = lettura.time(f[0], i);
            try {
                corrente = costruttore->colloca(t);
            } catch (const std::runtime_error& e) {
                lettura.fail(i, "time", e.what());
            }
            continue;
        }
        auto& voci = d.Istanti[corrente].Voci;
        if (voci.empty() && corrente > 0) voci.reserve(d.Istanti[corrente - 1].Voci.size() + 4);
        voci.emplace_back();
        Voce& voce = voci.back();
        voce.Chiave.assign(f[1]);
        Veicolo& v = voce.V;
        v.Istante = lettura.number(f, 0, i);
        v.Identificativo = lettura.integer(f, 1, i);
        v.Corsia = lettura.integer(f, 3, i);
        const double frontX = lettura.number(f, 4, i);
        const double frontY = lettura.number(f, 5, i);
        const double rearX = lettura.number(f, 6, i);
        const double rearY = lettura.number(f, 7, i);
        v.Lunghezza = v.LunghezzaSagoma = lettura.number(f, 8, i);
        v.Larghezza = v.LarghezzaSagoma = lettura.number(f, 9, i);
        v.Velocita = lettura.number(f, 10, i);
        v.Accelerazione = lettura.number(f, 11, i);
        v.Modello = "none";
        v.Guidatore = "none";
        applicaPesoPredefinito(v);

        // Screen frame: X shifted, Y mirrored (it grows downwards on every drawing).
        const PuntoF fronte{float(frontX + ox), float(1e6 - (frontY + oy))};
        const PuntoF retro{float(rearX + ox), float(1e6 - (rearY + oy))};
        v.AngoloRotazione = CalcolaAngoloDirezione(retro.X, retro.Y, fronte.X, fronte.Y);
        double dx = 0, dy = 0;
        CalcolaScostamentoCoordinate(retro.X, retro.Y, fronte.X, fronte.Y, v.Larghezza / 2, dx, dy, console);
        v.Spigoli[TopLeft] = {float(double(retro.X) + dx), float(double(retro.Y) + dy)};
        const auto altri = CalcolaRettangolo(v.Spigoli[TopLeft], v.AngoloRotazione, v.Lunghezza, v.Larghezza);
        v.Spigoli[TopRight] = altri[0];
        v.Spigoli[BottomRight] = altri[1];
        v.Spigoli[BottomLeft] = altri[2];
    }

    // Vertical shift: the smallest corner Y lands on 20.
    double yMin = 1e9;
    for (const auto& lista : d.Istanti)
        for (const auto& voce : lista.Voci)
            for (const auto& p : voce.V.Spigoli)
                if (p.Y < yMin) yMin = p.Y;
    d.EstensioneX = 0;
    d.EstensioneY = 0;
    for (auto& lista : d.Istanti)
        for (auto& voce : lista.Voci) {
            for (auto& p : voce.V.Spigoli) p.Y = float(double(p.Y) - yMin + 20);
            calcolaRiquadro(voce.V);
            estendi(d, voce.V);
        }

    result.Formato = NumberFormat::Comma;
    result.Messaggio = completaDataset(d, dt, NumberFormat::Comma);
    return result;
}
