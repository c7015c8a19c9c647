#include "analyses/SoglieLegenda.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"

#include <cmath>
#include <vector>

CelleSoglie celleDaSoglie(const ClassiEnergia& classi, NumberFormat::Format formato)
{
    CelleSoglie celle;
    for (size_t i = 0; i < celle.size(); ++i) celle[i] = NumberFormat::formatGeneral(classi.SoglieEnergia[i], formato);
    return celle;
}

CelleSoglie soglieStandard()
{
    return {"2100", "4000", "10000", "20000", "40000", "70000", "100000", "250000", "500000"};
}

std::optional<CelleSoglie> soglieUniformiLegenda(double energiaMassima, Interazione& ui)
{
    if (!(energiaMassima > 0)) {
        ui.messaggio(kMessaggioNessunaAnalisi);
        return std::nullopt;
    }
    // Smaller offsets are tried in turn so that small energies still give a usable step;
    // the last one is kept even when negative.
    double passo = 0;
    for (double offset : {500.0, 100.0, 50.0, 10.0}) {
        passo = std::trunc((energiaMassima - offset) / 9);
        if (!(passo < 0)) break;
    }
    if (!(std::fabs(passo) < 1.0e17)) throw CommandError("Uniform thresholds: the largest energy is too large");
    const int64_t s = static_cast<int64_t>(passo);
    CelleSoglie celle;
    for (int64_t i = 0; i < 9; ++i) celle[size_t(i)] = std::to_string((i + 1) * s);
    return celle;
}

void impostaSoglie(ClassiEnergia& classi, const CelleSoglie& celle, NumberFormat::Format formato)
{
    for (size_t i = 0; i < celle.size(); ++i) {
        double v = 0;
        if (!NumberFormat::tryParseDouble(celle[i], v, formato))
            throw CommandError("Thresholds, row " + std::to_string(i + 1) + ": " +
                               NumberFormat::notANumber(celle[i], formato));
        classi.SoglieEnergia[i] = v;
    }
}

void applicaSoglieDaTesto(Sessione& s, const std::string& testo)
{
    std::vector<std::string> parti;
    size_t inizio = 0;
    while (true) {
        const size_t fine = testo.find(';', inizio);
        parti.push_back(testo.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio));
        if (fine == std::string::npos) break;
        inizio = fine + 1;
    }
    if (parti.size() != 9)
        throw CommandError("--thresholds needs nine values separated by ';', not " + std::to_string(parti.size()) +
                           ": '" + testo + "'");
    CelleSoglie celle;
    for (size_t i = 0; i < 9; ++i) celle[i] = parti[i];
    impostaSoglie(s.Classi, celle, s.Formato);
}
