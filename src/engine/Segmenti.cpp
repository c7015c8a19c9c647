#include "engine/Segmenti.h"

#include <cmath>

void CalcolaRetta(PuntoF a, PuntoF b, long double& m, long double& q)
{
    // The double constant 1e100 widened, as a literal assigned to an extended slope would be.
    if (a.X == b.X)
        m = static_cast<long double>(1e100);
    else
        m = (static_cast<long double>(b.Y) - static_cast<long double>(a.Y))
            / (static_cast<long double>(b.X) - static_cast<long double>(a.X));
    q = static_cast<long double>(a.Y) - m * static_cast<long double>(a.X);
}

bool PuntoNelRiquadro(PuntoF a, PuntoF b, PuntoF p)
{
    const float minX = a.X < b.X ? a.X : b.X;
    const float maxX = a.X < b.X ? b.X : a.X;
    const float minY = a.Y < b.Y ? a.Y : b.Y;
    const float maxY = a.Y < b.Y ? b.Y : a.Y;
    return minX <= p.X && p.X <= maxX && minY <= p.Y && p.Y <= maxY;
}

namespace {

constexpr double Tolleranza = -0.00001;

// Rounds to single precision; false when the value would overflow it (an arithmetic error).
bool aSingola(long double v, float& out)
{
    // Halfway between FLT_MAX and 2^128 already rounds to infinity.
    constexpr long double limite = 0x1.ffffffp+127L;
    if (!(std::fabs(v) < limite)) return false;
    out = static_cast<float>(v);
    return true;
}

// (v - fine) * (inizio - v) with each difference and the product in single precision;
// an overflow, which would raise an arithmetic error, fails the test.
bool entroSegmento(float v, float inizio, float fine)
{
    const float d1 = v - fine;
    const float d2 = inizio - v;
    const float p = d1 * d2;
    if (!std::isfinite(d1) || !std::isfinite(d2) || !std::isfinite(p)) return false;
    return p >= Tolleranza;
}

} // namespace

bool IntersecaSegmenti(PuntoF a, PuntoF b, PuntoF c, PuntoF d, PuntoF& x)
{
    long double m1, q1, m2, q2;
    CalcolaRetta(a, b, m1, q1);
    CalcolaRetta(c, d, m2, q2);

    if (m1 != m2) {
        // Any non-finite value stands for an arithmetic error of the guarded block.
        float xf, yf;
        if (!aSingola((q2 - q1) / (m1 - m2), xf)) return false;
        x.X = xf;
        // y from the line with the smaller absolute slope, which is the better conditioned.
        const long double yl = std::fabs(m2) <= std::fabs(m1) ? q2 + m2 * static_cast<long double>(xf)
                                                              : q1 + m1 * static_cast<long double>(xf);
        if (!aSingola(yl, yf)) return false;
        x.Y = yf;
        return entroSegmento(xf, a.X, b.X) && entroSegmento(yf, a.Y, b.Y)
            && entroSegmento(xf, c.X, d.X) && entroSegmento(yf, c.Y, d.Y);
    }
    if (q1 != q2) return false;

    // One line: the collision point is the first end found inside the other segment.
    if (PuntoNelRiquadro(c, d, a)) { x = a; return true; }
    if (PuntoNelRiquadro(c, d, b)) { x = b; return true; }
    if (PuntoNelRiquadro(a, b, c)) { x = c; return true; }
    if (PuntoNelRiquadro(a, b, d)) { x = d; return true; }
    return false;
}
