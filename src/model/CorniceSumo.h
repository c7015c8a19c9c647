#pragma once

#include <array>
#include <string>

/// The shift from SUMO's frame (metres, Y up) to the drawing frame (metres, Y down):
/// x_k = x + XOff, y_k = YRif - y.
struct CorniceSumo {
    double XOff = 0;
    double YRif = 0;
};

/// Where a SUMO network lies, as its <location> element states it, kept for a GIS export, with
/// the drawing frame the network was placed in.
struct LocalizzazioneSumo {
    double NetOffsetX = 0;
    double NetOffsetY = 0;
    std::array<double, 4> ConvBoundary{};  // xmin, ymin, xmax, ymax in SUMO's frame
    std::array<double, 4> OrigBoundary{};  // the same before the projection (often degrees)
    std::string ProjParameter;             // a PROJ definition, or "!" when not projected
    CorniceSumo Cornice;
};
