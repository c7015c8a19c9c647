#pragma once

#include "analyses/Sessione.h"

#include <array>
#include <optional>
#include <string>

/// The nine text cells of the legend-scale dialog's list.
using CelleSoglie = std::array<std::string, 9>;

/// Shown by "Uniform thresholds" before any analysis has found a collision.
inline constexpr const char* kMessaggioNessunaAnalisi =
    "Devi completare almeno una analisi\r\nYou must complete at least one analysis";

/// The cells filled from the thresholds, in the general number format.
CelleSoglie celleDaSoglie(const ClassiEnergia& classi, NumberFormat::Format formato);

/// "Standard values": 2100 ... 500000 as texts.
CelleSoglie soglieStandard();

/// "Uniform thresholds": nine multiples of a whole step derived from the largest energy.
/// Before any analysis with a collision (EnergiaMassima <= 0) shows the message through
/// `ui` and returns nothing.
std::optional<CelleSoglie> soglieUniformiLegenda(double energiaMassima, Interazione& ui);

/// "Set thresholds": threshold i becomes cell i parsed with the current separator, in
/// order; a cell that does not parse throws CommandError naming its row, and the earlier
/// thresholds keep their new values.
void impostaSoglie(ClassiEnergia& classi, const CelleSoglie& celle, NumberFormat::Format formato);

/// The command line's --thresholds "T1;...;T9": nine texts separated by ";" only (the
/// comma may be the decimal separator), parsed as "Set thresholds" does. Throws
/// CommandError when there are not nine of them.
void applicaSoglieDaTesto(Sessione& s, const std::string& testo);
