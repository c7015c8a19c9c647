#pragma once

#include "analyses/ConfrontoDesign.h"

#include <QImage>

#include <array>
#include <string>

/// Quartiles (linear interpolation between order statistics), Tukey whiskers (the furthest
/// values within 1.5 IQR of the box) and the values beyond them. NaN values are left out;
/// an empty sample gives Vuoto.
struct RiassuntoBox {
    bool Vuoto = true;
    double Q1 = 0, Mediana = 0, Q3 = 0, BaffoInf = 0, BaffoSup = 0, Media = 0;
    std::vector<double> Esterni;
};
RiassuntoBox riassuntoBox(std::vector<double> valori);
/// The boxes of metric `k`: design A's, then design B's.
using BoxDesign = std::array<RiassuntoBox, 2>;
BoxDesign riassuntiBox(const RisultatoConfronto& r, size_t k);

/// The box plot of metric `k` (design A and B side by side, their boxes `box`), `larghezza` x
/// `altezza` pixels.
QImage disegnaBoxPlot(const RisultatoConfronto& r, size_t k, const BoxDesign& box, int larghezza = 640,
                      int altezza = 420);

/// Writes "Confronto - <metric>.png" for every metric and "Confronto.pdf" (settings, the
/// statistics table, the box plots, the two designs' total-energy maps with one legend) into
/// `cartella`. Throws IoError when a file cannot be written.
void scriviReportConfronto(const RisultatoConfronto& r, const std::string& cartella);
