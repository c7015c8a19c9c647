#pragma once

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

/// Writes the statistics summary of the accumulated results to the console (appending)
/// and rebuilds EnergieTotali, DurateTotali, GravitaTotali and EnergiaMassima. angolo: the
/// drift angle [degrees] of the direction labels; F >= 1: the number of pooled datasets.
void scriviRiepilogo(RisultatiAnalisi& r, double angolo, int F, std::vector<std::string>& console);
