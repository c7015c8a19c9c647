#pragma once

#include "model/StatoDataset.h"

#include <array>

/// A point in double precision, metres (the footprints of the simulator readers are built in
/// double and stored in single precision once).
struct PuntoD {
    double X = 0;
    double Y = 0;
};

/// Angle in degrees brought into [0, 360).
double normalizza360(double gradi);

/// A SUMO heading (navigational: 0 = north, clockwise, degrees) as the drawing frame's heading:
/// (a - 90) in [0, 360), the direction (cos t, sin t) with Y growing downwards.
double direzioneDaAngoloSumo(double angoloSumo);

/// Corners TopLeft, TopRight, BottomRight, BottomLeft of a vehicle from the centre of its front
/// bumper (drawing frame), heading t [degrees], length L along t and width W across it:
/// rear centre R = F - L (cos t, sin t), TopLeft = R + (W/2)(-sin t, cos t), TopRight = TopLeft
/// + L (cos t, sin t), the other two W along (sin t, -cos t).
std::array<PuntoD, 4> sagomaDaFronte(PuntoD fronte, double theta, double lunghezza, double larghezza);

/// The same footprint from the centre of the box.
std::array<PuntoD, 4> sagomaDaCentro(PuntoD centro, double theta, double lunghezza, double larghezza);

/// `metri` in whole centimetres, rounded as printf rounds the exact binary value (as the
/// converters do): the frames the footprints are shifted into are made of such values.
double centimetri(double metri);

/// The end of every simulator record: its footprint moved by `spostamento` into the corners
/// (single precision, converted once), then its box, the dataset's extents and the default
/// weight where the record has none.
void collocaSagoma(StatoDataset& d, Veicolo& v, const std::array<PuntoD, 4>& sagoma, PuntoD spostamento);
