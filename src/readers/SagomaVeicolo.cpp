#include "readers/SagomaVeicolo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

double normalizza360(double gradi)
{
    double a = std::fmod(gradi, 360.0);
    if (a < 0) a += 360.0;
    if (a >= 360.0) a -= 360.0;
    return a;
}

double direzioneDaAngoloSumo(double angoloSumo) { return normalizza360(angoloSumo - 90.0); }

std::array<PuntoD, 4> sagomaDaFronte(PuntoD fronte, double theta, double lunghezza, double larghezza)
{
    const double t = theta * M_PI / 180.0;
    const double c = std::cos(t);
    const double s = std::sin(t);
    const double rx = fronte.X - lunghezza * c;
    const double ry = fronte.Y - lunghezza * s;
    const double hw = larghezza / 2.0;
    const PuntoD tl{rx - hw * s, ry + hw * c};
    const PuntoD tr{tl.X + lunghezza * c, tl.Y + lunghezza * s};
    const PuntoD br{tr.X + larghezza * s, tr.Y - larghezza * c};
    const PuntoD bl{tl.X + larghezza * s, tl.Y - larghezza * c};
    return {tl, tr, br, bl};
}

std::array<PuntoD, 4> sagomaDaCentro(PuntoD centro, double theta, double lunghezza, double larghezza)
{
    const double t = theta * M_PI / 180.0;
    const PuntoD fronte{centro.X + lunghezza / 2.0 * std::cos(t), centro.Y + lunghezza / 2.0 * std::sin(t)};
    return sagomaDaFronte(fronte, theta, lunghezza, larghezza);
}

double centimetri(double metri)
{
    char testo[64];
    std::snprintf(testo, sizeof testo, "%.2f", metri);
    return std::strtod(testo, nullptr);
}

void collocaSagoma(StatoDataset& d, Veicolo& v, const std::array<PuntoD, 4>& sagoma, PuntoD spostamento)
{
    for (size_t k = 0; k < 4; ++k)
        v.Spigoli[k] = {float(sagoma[k].X + spostamento.X), float(sagoma[k].Y + spostamento.Y)};
    calcolaRiquadro(v);
    estendi(d, v);
    applicaPesoPredefinito(v);
}
