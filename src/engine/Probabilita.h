#pragma once

#include "model/RisultatiAnalisi.h"

#include <string>
#include <vector>

/// Death probabilities without and with seatbelt for a speed change deltaV >= 0 [km/h]:
/// appends one single-precision value in [0, 1] to ProbMortiSenzaCinture and to
/// ProbMortiConCinture. An arithmetic error is written to the console and the new entries
/// keep what they had reached (0 at first).
void ValutaProbabiliMorti(RisultatiAnalisi& r, std::vector<std::string>& console, double deltaV);
/// The same for injuries (ProbFeritiSenzaCinture, ProbFeritiConCinture).
void ValutaProbabiliFeriti(RisultatiAnalisi& r, std::vector<std::string>& console, double deltaV);

/// Appends a text to the console memo: every CR LF inside it starts a new line.
void aggiungiConsole(std::vector<std::string>& console, const std::string& text);
