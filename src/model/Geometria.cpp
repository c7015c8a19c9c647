#include "model/Geometria.h"

#include <cmath>

const double GradiInRadianti = M_PI / 180.0;

DirezioneRettangolo calcolaDirezioneRettangolo(double theta)
{
    // theta - 90 is formed in degrees and converted like any other heading.
    const double t = theta * GradiInRadianti;
    const double phi = (theta - 90.0) * GradiInRadianti;
    return {std::cos(t), std::sin(t), std::cos(phi), std::sin(phi)};
}

std::array<PuntoF, 3> CalcolaRettangolo(PuntoF c0, const DirezioneRettangolo& r, double a, double b)
{
    std::array<PuntoF, 3> c;
    c[0].X = static_cast<float>(double(c0.X) + a * r.CosT);
    c[0].Y = static_cast<float>(double(c0.Y) + a * r.SinT);
    c[1].X = static_cast<float>(double(c[0].X) + b * r.CosP);
    c[1].Y = static_cast<float>(double(c[0].Y) + b * r.SinP);
    c[2].X = static_cast<float>(double(c0.X) + b * r.CosP);
    c[2].Y = static_cast<float>(double(c0.Y) + b * r.SinP);
    return c;
}

std::array<PuntoF, 3> CalcolaRettangolo(PuntoF c0, double theta, double a, double b)
{
    return CalcolaRettangolo(c0, calcolaDirezioneRettangolo(theta), a, b);
}
