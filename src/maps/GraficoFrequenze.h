#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

/// The ranges of the chart's axes: the data's bounds, widened by 1 on each side when flat;
/// 0 to 1 without data. The window's chart and the saved picture use the same.
struct AssiGrafico {
    double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
};
AssiGrafico assiGraficoFrequenze(const std::vector<double>& valori, const std::vector<int32_t>& conteggi);

/// The frequency chart as a picture: title "Frequency", left axis "Frequency", bottom axis
/// "Values", one line through (value, count) in the given order, axes spanning the data
/// with five ticks each. Drawn without a screen, so both front ends save the same file.
QImage disegnaGraficoFrequenze(const std::vector<double>& valori, const std::vector<int32_t>& conteggi, int larghezza,
                               int altezza);

/// Colour of the chart's line (the first colour of the on-screen chart's light theme).
inline constexpr unsigned kColoreLineaFrequenze = 0x209fdf;
