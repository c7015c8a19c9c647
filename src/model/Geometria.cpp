#include "model/Geometria.h"

#include <cmath>
#include <stdexcept>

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
