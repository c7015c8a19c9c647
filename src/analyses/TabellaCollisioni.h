#pragma once

#include "base/NumberFormat.h"
#include "model/Interazione.h"
#include "model/RigaCollisione.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// Captions of the 38 titled columns of the individual collisions table, in grid order; the
/// glossary names the same columns.
inline constexpr std::array<std::string_view, 38> TitoliTabella{
    "Istante", "V.Esa.",  "Vel.",    "Ang.",    "Tem.FR",  "V.FR",    "Vel.FR",  "An.FR",  "Ang.E",  "Energ.",
    "Tem.SX",  "V.SX",    "Vel.SX",  "An.SX",   "Ang.E",   "Energ.",  "Tem.DX",  "V.DX",   "Vel.DX", "An.DX",
    "Ang.E",   "Energ.",  "Dis.FR",  "Dis.SX",  "Dis.DX",  "Grav.FR", "Grav.SX", "Grav.DX", "massa", "m.FR",
    "m.SX",    "m.DX",    "E.e.FR",  "E.c.FR",  "E.e.SX",  "E.c.SX",  "E.e.DX",  "E.c.DX"};

/// One row of the individual collisions table: the texts of columns 1 to 38.
using RigaTabella = std::array<std::string, 38>;

/// The cells of one collision row: numbers in the general format of `formato`, the keys as
/// they stand; the cells of a direction without a hit stay empty.
RigaTabella formattaRiga(const RigaCollisione& riga, NumberFormat::Format formato);

/// Every row formatted, in order. Progress on `ui` as the rows are done: the range 0 to
/// n - 1, position 0, then every 20 rows the position and a turn for events, then n - 1. A
/// second thread formats the second half of a long table meanwhile.
std::vector<RigaTabella> formattaTabella(const std::vector<RigaCollisione>& righe, NumberFormat::Format formato,
                                         Interazione& ui);
