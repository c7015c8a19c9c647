#pragma once

#include "base/NumberFormat.h"
#include "model/RisultatiAnalisi.h"

#include <string>
#include <vector>

/// Statistics of a single-precision list, in extended precision. n >= 1.
struct Statistiche {
    long double Min = 0, Media = 0, Max = 0, Var = 0, StDv = 0, Totale = 0;
};

/// Min, mean, max, sample variance (0 for one value, never negative), standard deviation
/// and the sum divided by F.
Statistiche calcolaStatistiche(const ListaF& valori, int F);

/// Rebuilds EnergieTotali, DurateTotali, GravitaTotali and EnergiaMassima from the direction
/// lists. F >= 1: the number of pooled datasets.
void completaTotali(RisultatiAnalisi& r, int F);
/// Appends the statistics summary of the results (totals already complete) to `console`,
/// numbers in `formato`. angolo: the drift angle [degrees] of the direction labels.
void scriviTestoRiepilogo(const RisultatiAnalisi& r, double angolo, int F, NumberFormat::Format formato,
                          std::vector<std::string>& console);
/// completaTotali, then scriviTestoRiepilogo.
void scriviRiepilogo(RisultatiAnalisi& r, double angolo, int F, NumberFormat::Format formato,
                     std::vector<std::string>& console);
