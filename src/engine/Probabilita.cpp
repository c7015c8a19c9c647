#include "engine/Probabilita.h"

#include "model/NumberFormat.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr long double KmhInMph = 0.621371L;

// Power of a non-negative base as exp(k ln b); 0 stays 0. Anything else is an invalid
// operation, as ln of a negative number or of NaN would be.
long double potenza(long double base, long double esponente)
{
    if (base == 0) return 0;
    if (!(base > 0) || std::isinf(base)) throw std::domain_error("Invalid floating point operation");
    return expl(esponente * logl(base));
}

struct Curva {
    long double velocitaLimite;  // mph at which the probability reaches 1
    long double esponente;
};

void valuta(const char* nome, ListaF& senzaCinture, ListaF& conCinture, Curva senza, Curva con,
            std::vector<std::string>& console, double deltaV)
{
    senzaCinture.push_back(0);
    conCinture.push_back(0);
    float& a = senzaCinture.back();
    float& b = conCinture.back();
    try {
        const long double dv = deltaV;
        a = static_cast<float>(potenza(dv * KmhInMph / senza.velocitaLimite, senza.esponente));
        b = static_cast<float>(potenza(dv * KmhInMph / con.velocitaLimite, con.esponente));
        if (a > 1) a = 1;
        if (b > 1) b = 1;
    } catch (const std::exception& e) {
        aggiungiConsole(console, std::string("ERRORE: ") + nome + "\r\n" + e.what() + "\r\n" + "VettoreVelocita: " +
                                     NumberFormat::formatGeneral(deltaV));
    }
}

} // namespace

void aggiungiConsole(std::vector<std::string>& console, const std::string& text)
{
    size_t start = 0;
    for (;;) {
        size_t pos = text.find("\r\n", start);
        if (pos == std::string::npos) {
            console.push_back(text.substr(start));
            return;
        }
        console.push_back(text.substr(start, pos - start));
        start = pos + 2;
    }
}

void ValutaProbabiliMorti(RisultatiAnalisi& r, std::vector<std::string>& console, double deltaV)
{
    valuta("ValutaProbabiliMorti", r.ProbMortiSenzaCinture, r.ProbMortiConCinture, {70.61L, 3.54L}, {69.18L, 4.57L},
           console, deltaV);
}

void ValutaProbabiliFeriti(RisultatiAnalisi& r, std::vector<std::string>& console, double deltaV)
{
    valuta("ValutaProbabiliFeriti", r.ProbFeritiSenzaCinture, r.ProbFeritiConCinture, {66.09L, 2.22L},
           {67.43L, 2.62L}, console, deltaV);
}
