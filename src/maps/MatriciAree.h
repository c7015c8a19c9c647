#pragma once

#include "maps/MappeAree.h"
#include "model/RisultatiAnalisi.h"

#include <array>
#include <string>
#include <vector>

/// Header word of a matrix: "VehicleVehicle", "VehicleObject" or "Total".
const char* intestazioneMatrice(TipoMappa tipo);

/// A matrix file: the header word and the column edges c * lato ("0"), then per row its top
/// edge ("0") and the cell values in the fixed pattern `schema`, numbers in `formato`; every
/// line ends with "\n".
std::string testoMatrice(const std::string& intestazione, const std::vector<double>& valori, int righe,
                         int colonne, double lato, NumberFormat::Format formato, const char* schema = "0.0");

/// The six further per-cell matrices of the total-energy window, Totale kind only, that the
/// zone analysis reads: mean energy, largest energy, speed-change sum, mean speed change,
/// death and injury probability sums (the last two in "0.0000").
enum class QuantitaExtra { EnergiaMedia, EnergiaMax, VettoreVelocitaTotale, VettoreVelocitaMedia, Morti, Feriti };
struct MatriceExtra {
    QuantitaExtra Quantita;
    const char* Formato;
    std::vector<double> Valori;
};
std::vector<MatriceExtra> matriciExtra(const Griglia& griglia);
