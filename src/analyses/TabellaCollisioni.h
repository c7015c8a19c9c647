#pragma once

#include "base/NumberFormat.h"
#include "model/RigaCollisione.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

/// Captions of the 38 titled columns of the individual collisions table, in grid order; the
/// glossary names the same columns.
inline constexpr std::array<std::string_view, 38> TitoliTabella{
    "Istante", "V.Esa.",  "Vel.",    "Ang.",    "Tem.FR",  "V.FR",    "Vel.FR",  "An.FR",  "Ang.E",  "Energ.",
    "Tem.SX",  "V.SX",    "Vel.SX",  "An.SX",   "Ang.E",   "Energ.",  "Tem.DX",  "V.DX",   "Vel.DX", "An.DX",
    "Ang.E",   "Energ.",  "Dis.FR",  "Dis.SX",  "Dis.DX",  "Grav.FR", "Grav.SX", "Grav.DX", "massa", "m.FR",
    "m.SX",    "m.DX",    "E.e.FR",  "E.c.FR",  "E.e.SX",  "E.c.SX",  "E.e.DX",  "E.c.DX"};

/// One row of the individual collisions table: the texts of columns 1 to 38.
using RigaTabella = std::array<std::string, 38>;

/// Cell `c` (0 to 37) of one collision row: a number in the general format of `formato`, a key
/// as it stands; the cells of a direction without a hit stay empty.
std::string formattaCella(const RigaCollisione& riga, size_t c, NumberFormat::Format formato);
/// Every cell of one collision row.
RigaTabella formattaRiga(const RigaCollisione& riga, NumberFormat::Format formato);

/// The individual collisions table: a run's collision rows as numbers and the number format
/// in force when the run ended. A row is turned into text only when it is read, with
/// formattaRiga: a long table is mostly never looked at, and its texts weigh several times
/// its numbers. Copies share the rows, which never change.
class TabellaCollisioni {
public:
    /// The table before any run, and after a load or a run with the table hidden: one row
    /// of empty cells.
    TabellaCollisioni() = default;
    /// A run's rows, one table row each (none for a run without collisions).
    TabellaCollisioni(RigheCollisione righe, NumberFormat::Format formato);
    /// Rows shared with others who read them (not null).
    TabellaCollisioni(std::shared_ptr<const RigheCollisione> righe, NumberFormat::Format formato);

    size_t righe() const { return mRighe ? mRighe->size() : 1; }
    /// Row `r`'s text of column `c` (0 to 37); r < righe().
    std::string cella(size_t r, size_t c) const;
    RigaTabella riga(size_t r) const;
    /// Row `r`'s cells joined by tabs, appended to `testo`.
    void aggiungiRiga(size_t r, std::string& testo) const;

    NumberFormat::Format formato() const { return mFormato; }
    /// The rows as numbers, in table order: none in the start state.
    const RigheCollisione& collisioni() const;

private:
    // Empty in the start state, whose one row has no numbers behind it.
    std::shared_ptr<const RigheCollisione> mRighe;
    NumberFormat::Format mFormato = NumberFormat::Point;
};
