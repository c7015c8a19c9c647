#include "readers/LettoreSsam.h"

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/LineStream.h"
#include "base/TextLines.h"
#include "readers/CostruttoreSsam.h"

#include <optional>
#include <stdexcept>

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

    MinimiSsam minimi;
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
        RigaVeicoloSsam punti;
        punti.FrontX = lettura.number(f, 4, i);
        punti.RearX = lettura.number(f, 6, i);
        punti.FrontY = lettura.number(f, 5, i);
        punti.RearY = lettura.number(f, 7, i);
        minimi.aggiungi(punti);
    }
    if (righe <= kPrimaRiga)
        throw ParseError(path + ": an SSAM file has 15 header lines and a time line at line 16; this one has " +
                         std::to_string(righe) + " lines");

    PassoSsam passo;
    in.rewind();
    while (in.next(line)) {
        const size_t i = in.lineIndex();
        if (i < kPrimaRiga || isBlankLine(line)) continue;
        const auto& f = splitter.split(line);
        if (f.size() == 1 && passo.tempo(lettura.time(f[0], i))) break;
    }

    std::optional<CostruttoreSsam> costruttore;
    try {
        costruttore.emplace(minimi, passo, console);
    } catch (const std::runtime_error& e) {
        lettura.fail(kPrimaRiga, "time", e.what());
    }
    in.rewind();
    while (in.next(line)) {
        const size_t i = in.lineIndex();
        controllaAnnulla(opzioni, path, i);
        if (i < kPrimaRiga || isBlankLine(line)) continue;
        const auto& f = splitter.split(line);
        if (f.size() == 1) {
            const double t = lettura.time(f[0], i);
            try {
                costruttore->tempo(t);
            } catch (const std::runtime_error& e) {
                lettura.fail(i, "time", e.what());
            }
            continue;
        }
        RigaVeicoloSsam riga;
        riga.Tempo = lettura.number(f, 0, i);
        riga.Identificativo = lettura.integer(f, 1, i);
        riga.Chiave = f[1];
        riga.Corsia = lettura.integer(f, 3, i);
        riga.FrontX = lettura.number(f, 4, i);
        riga.FrontY = lettura.number(f, 5, i);
        riga.RearX = lettura.number(f, 6, i);
        riga.RearY = lettura.number(f, 7, i);
        riga.Lunghezza = lettura.number(f, 8, i);
        riga.Larghezza = lettura.number(f, 9, i);
        riga.Velocita = lettura.number(f, 10, i);
        riga.Accelerazione = lettura.number(f, 11, i);
        costruttore->veicolo(riga);
    }
    return costruttore->fine();
}
