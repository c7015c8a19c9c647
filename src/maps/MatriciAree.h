#pragma once

#include "maps/MappeAree.h"
#include "model/RisultatiAnalisi.h"

#include <array>
#include <string>
#include <vector>

/// Which area window a file belongs to: prefixes and header words differ.
enum class FinestraAree { Collisioni, Energia };

/// File-name prefix of a map kind, each ending in one space:
/// "Aree collisioni Veicolo-Veicolo " ... "Aree energia totale Totale ".
std::string prefissoAree(FinestraAree finestra, TipoMappa tipo);
/// Header word of a matrix: "VehicleVehicle", "VehicleObject" or "Total".
const char* intestazioneMatrice(TipoMappa tipo);

/// The output folder: cartellaDataset + "/Tabelle" for an empty name, else
/// cartellaDataset + "/Tabelle " + nome.
std::string CartellaTabelle(const std::string& cartellaDataset, const std::string& nome);
/// cartella + "/" + prefisso + tempo + " " + " L." + energia + estensione, the two texts
/// as typed ("3" and "0" give "... 3  L.0.txt").
std::string nomeFileAree(const std::string& cartella, const std::string& prefisso, const std::string& tempo,
                         const std::string& energia, const std::string& estensione);

/// A matrix file: the header word and the column edges c * lato ("0"), then per row its top
/// edge ("0") and the cell values in the fixed pattern `schema`, numbers in `formato`; every
/// line ends with "\n".
std::string testoMatrice(const std::string& intestazione, const std::vector<double>& valori, int righe,
                         int colonne, double lato, NumberFormat::Format formato, const char* schema = "0.0");

/// The six further per-cell matrices of the total-energy window, Totale kind only, that the
/// zone analysis reads: mean energy, largest energy, speed-change sum, mean speed change,
/// death and injury probability sums (the last two in "0.0000").
struct MatriceExtra {
    std::string Prefisso;
    const char* Formato;
    std::vector<double> Valori;
};
std::vector<MatriceExtra> matriciExtra(const Griglia& griglia);
