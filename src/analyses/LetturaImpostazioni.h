#pragma once

#include "base/NumberFormat.h"
#include "model/Impostazioni.h"

#include <string>

/// A settings field parsed as a number in `formato`. A text that is not a number throws
/// CommandError "<didascalia> (<nome>): '<text>' is not a valid number".
double leggiCampoNumerico(const std::string& testo, const std::string& didascalia, const std::string& nome,
                          NumberFormat::Format formato);
/// The drawing scale field [px/m].
double leggiScala(const CampiImpostazioni& campi, NumberFormat::Format formato);
/// Every settings field a command reads, parsed once when the command starts, in the order
/// the main window lists them: distraction time, angle, scale, grid size, energy threshold;
/// the check boxes as ticked. The occurrence rounding is parsed by the occurrence tables.
Impostazioni leggiImpostazioni(const CampiImpostazioni& campi, NumberFormat::Format formato);
