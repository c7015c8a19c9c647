#include "model/Geometria.h"

#include <cmath>

const double GradiInRadianti = M_PI / 180.0;

std::array<PuntoF, 3> CalcolaRettangolo(PuntoF c0, double theta, double a, double b)
{
    const double t = theta * GradiInRadianti;
    const double phi = (theta - 90.0) * GradiInRadianti;
    const double cosT = std::cos(t), sinT = std::sin(t);
    const double cosP = std::cos(phi), sinP = std::sin(phi);
    std::array<PuntoF, 3> c;
    c[0].X = static_cast<float>(double(c0.X) + a * cosT);
    c[0].Y = static_cast<float>(double(c0.Y) + a * sinT);
    c[1].X = static_cast<float>(double(c[0].X) + b * cosP);
    c[1].Y = static_cast<float>(double(c[0].Y) + b * sinP);
    c[2].X = static_cast<float>(double(c0.X) + b * cosP);
    c[2].Y = static_cast<float>(double(c0.Y) + b * sinP);
    return c;
}
