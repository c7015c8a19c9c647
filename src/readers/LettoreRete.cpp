#include "readers/LettoreRete.h"

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/TextLines.h"
#include "model/Collisione.h"

#include <cfloat>
#include <cmath>

namespace {

const char* const kNomiCampi[10] = {"field 0 (kind)",       "field 1 (corner 0 X)", "field 2 (corner 0 Y)",
                                    "field 3 (corner 1 X)", "field 4 (corner 1 Y)", "field 5 (corner 2 X)",
                                    "field 6 (corner 2 Y)", "field 7 (corner 3 X)", "field 8 (corner 3 Y)",
                                    "field 9 (orientation)"};

} // namespace

Rete leggiRete(const std::string& path, NumberFormat::Format formato)
{
    const TextLines text = readTextLines(path);
    FieldSplitter splitter('\t');
    Rete rete;
    for (size_t i = 1; i < text.Lines.size(); ++i) {
        const std::string_view line = text.Lines[i];
        if (isBlankLine(line)) continue;
        const auto& f = splitter.split(line);
        const bool ostacolo = f[0] == "rigido" || f[0] == "elastico";
        if (!ostacolo && f[0] != "arco") continue;
        const size_t necessari = ostacolo ? 10 : 9;
        if (f.size() < necessari)
            throw ParseError(describeField(path, static_cast<long long>(i) + 1, "",
                                           "a '" + std::string(f[0]) + "' line needs " + std::to_string(necessari) +
                                               " fields, this one has " + std::to_string(f.size())));
        auto number = [&](size_t k) {
            double v;
            if (!NumberFormat::tryParseDouble(f[k], v, formato))
                throw ParseError(describeField(path, static_cast<long long>(i) + 1, kNomiCampi[k],
                                               notValid(f[k], "number")));
            return v;
        };
        // Corners are kept in single precision: a value beyond its range would become infinite.
        auto corner = [&](size_t k) {
            const double v = number(k);
            if (std::fabs(v) > double(FLT_MAX))
                throw ParseError(describeField(path, static_cast<long long>(i) + 1, kNomiCampi[k],
                                               "'" + std::string(f[k]) + "' is out of range for a coordinate"));
            return float(v);
        };
        std::array<PuntoF, 4> spigoli;
        for (size_t k = 0; k < 4; ++k) spigoli[k] = {corner(1 + 2 * k), corner(2 + 2 * k)};
        if (ostacolo) {
            Ostacolo o;
            o.Tipo.assign(f[0]);
            o.Spigoli = spigoli;
            o.Orientamento = normalizzaAngolo(number(9));
            calcolaRiquadro(o);
            rete.Ostacoli.push_back(std::move(o));
        } else {
            Arco a;
            a.Spigoli = spigoli;
            calcolaRiquadro(a);
            rete.Archi.push_back(a);
        }
    }
    return rete;
}
