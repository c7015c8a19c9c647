#include "engine/Probabilita.h"

#include "base/NumberFormat.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr long double KmhInMph = 0.621371L;

constexpr const char* kOperazioneNonValida = "Invalid floating point operation";

// Power of a non-negative base as exp(k ln b); 0 stays 0. Anything else is an invalid
// operation, as ln of a negative number or of NaN would be.
long double potenza(long double base, long double esponente)
{
    if (base == 0) return 0;
    if (!(base > 0) || std::isinf(base)) throw std::domain_error(kOperazioneNonValida);
    return expl(esponente * logl(base));
}

struct Curva {
    long double velocitaLimite;  // mph at which the probability reaches 1
    long double esponente;
};

// The single-precision rounding of the extended power, found in double precision when that
// settles it: the double power differs from the extended one by less than `scarto` (a few
// double roundings of the base, the logarithm, the product and the exponential, widened
// eightfold), so when both ends of that interval round to the same float, so does the
// extended value. Otherwise (about once in 10^5), or off the usual range, the extended power.
// The x87 exponential and logarithm cost ten times the double ones.
float potenzaSingola(double deltaV, const Curva& curva)
{
    const double base = deltaV * double(KmhInMph) / double(curva.velocitaLimite);
    if (base > 0 && base < 1e6) {
        const double esponente = double(curva.esponente);
        const double y = esponente * std::log(base);
        const double valore = std::exp(y);
        if (valore > 1e-30 && valore < 1e30) {
            const double scarto = valore * 0x1p-48 * (esponente + std::fabs(y) + 1);
            const float basso = static_cast<float>(valore - scarto);
            if (basso == static_cast<float>(valore + scarto)) return basso;
        }
    }
    const long double dv = deltaV;
    return static_cast<float>(potenza(dv * KmhInMph / curva.velocitaLimite, curva.esponente));
}

Probabilita valuta(Curva senza, Curva con, double deltaV)
{
    Probabilita p;
    try {
        p.SenzaCinture = potenzaSingola(deltaV, senza);
        p.ConCinture = potenzaSingola(deltaV, con);
        if (p.SenzaCinture > 1) p.SenzaCinture = 1;
        if (p.ConCinture > 1) p.ConCinture = 1;
    } catch (const std::domain_error&) {
        p.Errore = kOperazioneNonValida;
    }
    return p;
}

void registra(const char* nome, ListaF& senzaCinture, ListaF& conCinture, const Probabilita& p,
              std::vector<std::string>& diagnostica, double deltaV, NumberFormat::Format formato)
{
    senzaCinture.push_back(p.SenzaCinture);
    conCinture.push_back(p.ConCinture);
    if (p.Errore)
        aggiungiRighe(diagnostica, std::string("ERRORE: ") + nome + "\r\n" + p.Errore + "\r\n" +
                                       "VettoreVelocita: " + NumberFormat::formatGeneral(deltaV, formato));
}

} // namespace

void aggiungiRighe(std::vector<std::string>& righe, const std::string& text)
{
    size_t start = 0;
    for (;;) {
        size_t pos = text.find("\r\n", start);
        if (pos == std::string::npos) {
            righe.push_back(text.substr(start));
            return;
        }
        righe.push_back(text.substr(start, pos - start));
        start = pos + 2;
    }
}

Probabilita calcolaProbabiliMorti(double deltaV) { return valuta({70.61L, 3.54L}, {69.18L, 4.57L}, deltaV); }

Probabilita calcolaProbabiliFeriti(double deltaV) { return valuta({66.09L, 2.22L}, {67.43L, 2.62L}, deltaV); }

void registraProbabiliMorti(RisultatiAnalisi& r, std::vector<std::string>& diagnostica, const Probabilita& p,
                            double deltaV, NumberFormat::Format formato)
{
    registra("ValutaProbabiliMorti", r.ProbMortiSenzaCinture, r.ProbMortiConCinture, p, diagnostica, deltaV, formato);
}

void registraProbabiliFeriti(RisultatiAnalisi& r, std::vector<std::string>& diagnostica, const Probabilita& p,
                             double deltaV, NumberFormat::Format formato)
{
    registra("ValutaProbabiliFeriti", r.ProbFeritiSenzaCinture, r.ProbFeritiConCinture, p, diagnostica, deltaV,
             formato);
}

void ValutaProbabiliMorti(RisultatiAnalisi& r, std::vector<std::string>& diagnostica, double deltaV,
                          NumberFormat::Format formato)
{
    registraProbabiliMorti(r, diagnostica, calcolaProbabiliMorti(deltaV), deltaV, formato);
}

void ValutaProbabiliFeriti(RisultatiAnalisi& r, std::vector<std::string>& diagnostica, double deltaV,
                           NumberFormat::Format formato)
{
    registraProbabiliFeriti(r, diagnostica, calcolaProbabiliFeriti(deltaV), deltaV, formato);
}
