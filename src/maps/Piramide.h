#pragma once

#include <QImage>

#include <vector>

/// Draws the frequency pyramid on a white width x height picture: a triangle 20 px inside
/// the edges, cut from the base upwards into one band per share (percent of the triangle's
/// area, rows 0 to n - 2 of the threshold table) and topped by a red triangle for the last
/// class. No shares: the whole triangle is red.
void disegnaPiramide(QImage& img, int larghezza, int altezza, const std::vector<double>& percentuali);

/// Geometry of the pyramid, shared by the drawing and its tests.
struct GeometriaPiramide {
    double L = 0, R = 0, T = 0, B = 0, Xc = 0, Area = 0, kL = 0, kR = 0;
    GeometriaPiramide(int larghezza, int altezza);
};

/// One band: from the bottom edge y (xl to xr) up to y1 (xl1 to xr1).
struct BandaPiramide {
    double y1 = 0, xl1 = 0, xr1 = 0;
    long long passi = 0;  // steps of 0.0001 px
    double area = 0;
};

/// The band above (y, xl, xr) whose area first comes within 0.1 px² of `area`, as a walk up
/// in steps of 0.0001 px would find it, computed by bisection. A target beyond the apex
/// ends the band at the apex.
BandaPiramide cercaBanda(const GeometriaPiramide& g, double y, double xl, double xr, double area);
