#pragma once

#include "base/NumberFormat.h"
#include "model/RisultatiAnalisi.h"

#include <string>
#include <vector>

/// The two values of one curve pair for a speed change, computed without touching any
/// list, so that they can be computed on any thread and recorded later.
struct Probabilita {
    float SenzaCinture = 0;
    float ConCinture = 0;
    /// The arithmetic error met, if any (a message that lives as long as the program); the
    /// values keep what they had reached (0 at first). A plain pointer keeps the values
    /// trivially copyable: the walk keeps them in slots it never clears.
    const char* Errore = nullptr;
};

Probabilita calcolaProbabiliMorti(double deltaV);
Probabilita calcolaProbabiliFeriti(double deltaV);
/// Appends the values computed for deltaV, and the error lines if any (deltaV written in
/// `formato`), as ValutaProbabiliMorti / ValutaProbabiliFeriti do.
void registraProbabiliMorti(RisultatiAnalisi& r, std::vector<std::string>& diagnostica, const Probabilita& p,
                            double deltaV, NumberFormat::Format formato);
void registraProbabiliFeriti(RisultatiAnalisi& r, std::vector<std::string>& diagnostica, const Probabilita& p,
                             double deltaV, NumberFormat::Format formato);

/// Death probabilities without and with seatbelt for a speed change deltaV >= 0 [km/h]:
/// appends one single-precision value in [0, 1] to ProbMortiSenzaCinture and to
/// ProbMortiConCinture. An arithmetic error is written as lines to `diagnostica` and the new
/// entries keep what they had reached (0 at first).
void ValutaProbabiliMorti(RisultatiAnalisi& r, std::vector<std::string>& diagnostica, double deltaV,
                          NumberFormat::Format formato);
/// The same for injuries (ProbFeritiSenzaCinture, ProbFeritiConCinture).
void ValutaProbabiliFeriti(RisultatiAnalisi& r, std::vector<std::string>& diagnostica, double deltaV,
                           NumberFormat::Format formato);

/// Appends a text as lines: every CR LF inside it starts a new line.
void aggiungiRighe(std::vector<std::string>& righe, const std::string& text);
