#pragma once

#include "analyses/Sessione.h"

#include <cstdint>
#include <string>
#include <vector>

/// Working tables of one quantity: the distinct rounded values and how often each occurs.
struct TabellaOccorrenze {
    std::vector<double> Valori;
    std::vector<int32_t> Conteggi;
};

/// Rounding step of the occurrence tables from the "Rounds frequencies" text: 1 means
/// "nearest integer". A typed text that is none of the items is used when it is a
/// positive integer; anything else throws CommandError naming the field.
int32_t passoOccorrenze(const std::string& testo);

/// Rounds every value in place: step 1 gives the nearest integer, otherwise
/// step x nearest(v / step) with a single-precision division; ties go to the even neighbour.
void arrotondaOccorrenze(std::vector<float>& valori, int32_t passo);

/// Distinct values in order of first occurrence, each with its number of occurrences.
/// Reports progress to `ui` (maximum = list length - 1).
void contaOccorrenze(const std::vector<float>& valori, TabellaOccorrenze& tabella, Interazione& ui);

/// Sorts the distinct values ascending between the two positions (both inclusive),
/// moving the counts along. An empty range is left unchanged.
void ordinaPerValore(TabellaOccorrenze& tabella, long long primo, long long ultimo);

/// Writes the title line and one "value<TAB>count" line per distinct value to the table's
/// file (fileOccorrenze), creating the "Tabelle" folder beside the datasets when missing. Throws IoError.
void salvaOccorrenze(Sessione& s, const TabellaOccorrenze& tabella, const std::string& nomeTabella);

/// "Analyze frequencies": rounds the pooled energies, durations and severities in place,
/// counts, sorts and saves one table each ("Energia", "Distrazione", "Gravita"), and
/// appends the console lines with the time elapsed since the start. Called by the
/// analysis commands when ValutaOccorrenze is on.
void calcolaOccorrenze(Sessione& s);
