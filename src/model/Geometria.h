#pragma once

#include "model/Veicolo.h"

#include <array>

/// Degrees to radians: pi / 180 computed once in double.
extern const double GradiInRadianti;

/// Corners 1 to 3 (c1, c2, c3) of a rectangle with corner 0 at c0, heading theta [degrees],
/// side a along the heading and b across it (towards theta - 90). Each coordinate is rounded
/// to single precision when stored; c2 is built from the stored c1.
std::array<PuntoF, 3> CalcolaRettangolo(PuntoF c0, double theta, double a, double b);
