#pragma once

#include "base/NumberFormat.h"
#include "model/Interazione.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

/// One row of the threshold table: "Frequenza", "% Frequenza" and "Soglia" as shown.
struct RigaSoglia {
    std::string Frequenza;
    std::string PercentualeFrequenza;
    std::string Soglia;
};

/// What the frequency window shows: the loaded frequencies dataset, Min/Max, the
/// threshold table and the pyramid.
struct StatoFrequenze {
    std::vector<double> ValoriFrequenze;
    std::vector<int32_t> ConteggiFrequenze;
    std::string Min_TXT = "0";
    std::string Max_TXT = "0";
    std::vector<RigaSoglia> Soglie_TAB = std::vector<RigaSoglia>(6);
    QImage Piramide_IMG;
    /// How the window's numbers are read and written: the session's, a comma once a
    /// frequencies dataset was opened.
    NumberFormat::Format Formato = NumberFormat::Point;
};

/// Opens a frequencies dataset (an occurrence table): switches to the comma format,
/// reads "value<TAB>count" lines after the title (an empty line gives value 0, count 0),
/// fills Min/Max and tells the user "Caricati N valori". A malformed line throws ParseError
/// naming the file, line and field; the loaded dataset is then left as it was.
void apriFrequenze(StatoFrequenze& f, const std::string& path, Interazione& ui);

/// "Default thresholds": rows 0 to 5 get 2500 ... 500000 (the last value twice); a shorter
/// table first grows to six rows.
void soglieBaseFrequenze(StatoFrequenze& f);

/// "Uniform thresholds": with n > 1 rows, step = Max / n and row i gets (i + 1) x step, the
/// last row repeating the one before. Throws CommandError when "Max" is not a number.
void soglieUniformiFrequenze(StatoFrequenze& f);

/// "Add row", "Delete row" (the given row, or the last when it is out of range; never the
/// only one) and "Clean table" (one row left).
void aggiungiRigaFrequenze(StatoFrequenze& f);
void eliminaRigaFrequenze(StatoFrequenze& f, int riga);
void pulisciTabellaFrequenze(StatoFrequenze& f);

/// "Analyze": counts the occurrences per class (upper bound inclusive, the last row takes
/// what lies above its threshold), writes counts and percentages ("0.000") into the table
/// and draws the pyramid on a width x height Piramide_IMG. Every threshold is parsed first:
/// the first that does not convert throws CommandError naming its row and nothing changes.
void analizzaFrequenze(StatoFrequenze& f, int larghezza, int altezza);

/// The "Copy table" / "Salva Tabella" lines: a title line, then one line per row.
std::vector<std::string> righeTabellaFrequenze(const StatoFrequenze& f);
/// The same lines, each ended by a line feed (the clipboard text and the file content).
std::string testoTabellaFrequenze(const StatoFrequenze& f);

/// Writes the table lines to `path`. Throws IoError.
void salvaTabellaFrequenze(const StatoFrequenze& f, const std::string& path);

/// "Salva Grafici": the pyramid and the chart at the given size, named after the name chosen
/// in the picture dialog (filePiramideFrequenze, fileGraficoFrequenze). Throws IoError.
void salvaGraficiFrequenze(const StatoFrequenze& f, const std::string& nomeScelto, int larghezzaGrafico,
                           int altezzaGrafico);
/// "Salva Tutto": the two pictures, then the table (fileSoglieFrequenze).
void salvaTuttoFrequenze(const StatoFrequenze& f, const std::string& nomeScelto, int larghezzaGrafico,
                         int altezzaGrafico);
