#pragma once

#include <QImage>

#include <array>
#include <string>

/// Energy gradient legend of the collision drawing: ten boxes in the area-map palette and
/// the class bounds of the nine thresholds [J] in the ",0" pattern, in stored order.
/// Size rnd(260 L) x rnd(230 L) with L = 0.5 * scala.
void DisegnaLegendaEnergia(QImage& legenda, double scala, const std::array<double, 9>& soglie);

/// The ten rows of the energy legend: "0 <= E < T0", "T(k-1) <= E < Tk", "E >= T8".
std::array<std::string, 10> righeLegendaEnergia(const std::array<double, 9>& soglie);
/// The title and the three rows of the distraction-types legend.
std::array<std::string, 4> testiLegendaTipi(const std::string& angoloTesto);

/// Distraction-types legend of the drift drawing: front, left and right boxes and rows;
/// the angle text is printed as typed. Size rnd(200 L) x rnd(85 L) with L = 0.5 * scala.
void DisegnaLegendaTipi(QImage& legenda, double scala, const std::string& angoloTesto);
