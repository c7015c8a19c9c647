#pragma once

#include "model/Veicolo.h"

/// Slope m and intercept q of the line through a and b, in extended precision. A vertical
/// line (a.X == b.X exactly) gets the slope 1e100, so q = a.Y - 1e100 * a.X.
void CalcolaRetta(PuntoF a, PuntoF b, long double& m, long double& q);

/// Whether p lies in the axis-aligned box spanned by a and b, bounds included.
bool PuntoNelRiquadro(PuntoF a, PuntoF b, PuntoF p);

/// Whether segment a-b crosses segment c-d. The crossing point of the two lines, rounded to
/// single precision, must lie within both segments up to 0.00001 on the products
/// (x - b.X)(a.X - x) and the like. Writes the point to x on success. Collinear segments that
/// overlap succeed with x set to the first of a, b, c, d lying in the other segment's box;
/// parallel lines never cross. An arithmetic overflow counts as no crossing.
bool IntersecaSegmenti(PuntoF a, PuntoF b, PuntoF c, PuntoF d, PuntoF& x);
