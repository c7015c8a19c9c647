#pragma once

#include "model/Veicolo.h"

#include <array>
#include <functional>
#include <string>

/// Degrees to radians: pi / 180 computed once in double.
extern const double GradiInRadianti;

/// Cosine and sine of a heading theta and of theta - 90 degrees, for building many
/// rectangles with one heading without recomputing them.
struct DirezioneRettangolo {
    double CosT = 1, SinT = 0;   // heading theta
    double CosP = 0, SinP = -1;  // theta - 90
};

/// The trigonometry of CalcolaRettangolo for the heading theta [degrees].
DirezioneRettangolo calcolaDirezioneRettangolo(double theta);

/// Corners 1 to 3 (c1, c2, c3) of a rectangle with corner 0 at c0, heading theta [degrees],
/// side a along the heading and b across it (towards theta - 90). Each coordinate is rounded
/// to single precision when stored; c2 is built from the stored c1.
std::array<PuntoF, 3> CalcolaRettangolo(PuntoF c0, double theta, double a, double b);

/// The same with the heading's trigonometry computed beforehand: identical results.
std::array<PuntoF, 3> CalcolaRettangolo(PuntoF c0, const DirezioneRettangolo& direzione, double a, double b);

/// Offset (dx, dy) of length h perpendicular to the direction from (x1, y1) to (x2, y2):
/// h * (-(y2 - y1), x2 - x1) / |(x2 - x1, y2 - y1)|, and (h, 0) for coincident points.
/// On an arithmetic failure calls `console` with "ERRORE CalcolaScostamentoCoordinate():" and
/// the error's text, leaving dx and dy as far as they were computed.
void CalcolaScostamentoCoordinate(double x1, double y1, double x2, double y2, double h, double& dx, double& dy,
                                  const std::function<void(const std::string&)>& console);

/// Direction from (x1, y1) to (x2, y2) in degrees, in [0, 360); 0 for coincident points.
double CalcolaAngoloDirezione(double x1, double y1, double x2, double y2);
