#include "engine/Impatto.h"

#include "model/Collisione.h"
#include "model/Geometria.h"

#include <algorithm>
#include <cmath>

namespace {
// Angle between two normalised headings, left unfolded above 180.
double angoloFra(double a1, double a2) { return std::max(a1, a2) - std::min(a1, a2); }
} // namespace

ImpattoVeicoli calcolaImpattoVeicoli(const Veicolo& prev, const Veicolo& other, double deriva, double t0,
                                     double tc)
{
    ImpattoVeicoli r;
    const double a1 = normalizzaAngolo(prev.AngoloRotazione + deriva);
    const double a2 = normalizzaAngolo(other.AngoloRotazione);
    const double gamma = angoloFra(a1, a2);
    r.AngoloE = gamma;

    const double s1 = prev.Velocita, m1 = prev.Peso;
    const double s2 = other.Velocita, m2 = other.Peso;
    const double cosGamma = std::cos(gamma * GradiInRadianti);
    const double sommaMasse = m1 + m2;

    const double radicando = (s2 / 3.6) * (s2 / 3.6) + (s1 / 3.6) * (s1 / 3.6) - cosGamma * (s2 / 3.6) * 2 * (s1 / 3.6);
    const double w = radicando > 0 ? std::sqrt(radicando) : 0.0;
    if (sommaMasse != 0) {
        const double mu = m1 * m2 / sommaMasse;
        r.Energia = (mu * 0.5) * w * w;
    }
    r.Durata = tc - t0;
    r.Gravita = r.Durata > 0 ? r.Energia / r.Durata : 0.0;

    const double rad1 = a1 * GradiInRadianti, rad2 = a2 * GradiInRadianti;
    r.U1 = {static_cast<float>(std::cos(rad1) * s1 / 3.6), static_cast<float>(std::sin(rad1) * s1 / 3.6)};
    r.U2 = {static_cast<float>(std::cos(rad2) * s2 / 3.6), static_cast<float>(std::sin(rad2) * s2 / 3.6)};
    if (sommaMasse != 0) {
        r.Uc.X = static_cast<float>((m2 * double(r.U2.X) + m1 * double(r.U1.X)) / sommaMasse);
        r.Uc.Y = static_cast<float>((m2 * double(r.U2.Y) + m1 * double(r.U1.Y)) / sommaMasse);
        // Squared lengths in single precision, the masses applied in double.
        const float e1x = r.Uc.X - r.U1.X, e1y = r.Uc.Y - r.U1.Y;
        const float e2x = r.Uc.X - r.U2.X, e2y = r.Uc.Y - r.U2.Y;
        const float q1 = e1x * e1x + e1y * e1y;
        const float q2 = e2x * e2x + e2y * e2y;
        r.Ee = double(q1) * m1 * 0.5;
        r.Ec = double(q2) * m2 * 0.5;
    }

    const double rv = s2 * s2 + s1 * s1 - s1 * 2 * s2 * cosGamma;
    r.DeltaV = std::fabs(rv >= 0 ? std::sqrt(rv) : 0.0);
    return r;
}

ImpattoOstacolo calcolaImpattoOstacolo(const Veicolo& prev, const Ostacolo& ostacolo, double deriva, double t0,
                                       double tc)
{
    ImpattoOstacolo r;
    const double a1 = normalizzaAngolo(prev.AngoloRotazione + deriva);
    const double a2 = normalizzaAngolo(ostacolo.Orientamento);
    const double gamma = angoloFra(a1, a2);
    r.AngoloE = gamma;
    const double s1 = prev.Velocita, m1 = prev.Peso;
    if (ostacolo.Tipo == "elastico") {
        const double sinGamma = std::sin(gamma * GradiInRadianti);
        const double trasversale = (s1 / 3.6) * sinGamma;
        r.Energia = (m1 * 0.5) * (trasversale * trasversale);
        r.DeltaV = std::fabs(s1 * sinGamma);
    } else {
        r.Energia = (m1 * 0.5) * ((s1 / 3.6) * (s1 / 3.6));
        r.DeltaV = s1;
    }
    r.Durata = tc - t0;
    return r;
}
