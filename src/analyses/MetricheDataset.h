#pragma once

#include "model/Istanti.h"
#include "model/RisultatiAnalisi.h"

#include <array>
#include <string>

/// The figures of one analysed dataset that two designs are compared on.
constexpr size_t NumeroMetriche = 12;
using MetricheDataset = std::array<double, NumeroMetriche>;

/// The metric names, in the order of MetricheDataset and of the comparison files.
const std::array<std::string, NumeroMetriche>& nomiMetriche();

/// The metrics of the run in `r`, its summary written (the totals lists complete), over a
/// dataset of time step `passo` [s]: vehicle-vehicle
/// collisions FR, SX, DX and total; elastic and rigid obstacle hits; examined vehicle-instants;
/// vehicle-vehicle collisions per examined vehicle-hour (NaN when nothing was examined);
/// mean energy [J] and severity [J/s] of the counted vehicle-vehicle collisions (NaN without
/// any); expected deaths and injuries with seatbelts (sums of the probabilities, obstacle hits
/// included).
MetricheDataset metricheDataset(const RisultatiAnalisi& r, double passo);
