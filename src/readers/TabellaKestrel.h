#pragma once

#include "base/NumberFormat.h"
#include "model/Istanti.h"

#include <string>

/// Writes a dataset as a KESTREL trajectory table: a title line, the 14 column names, their
/// units, then one row per entry of every instant (placeholders included), numbers in the
/// general format of `formato`, corners from their single-precision values.
/// Each line ends with a line feed. Throws IoError naming the file.
void scriviTabellaKestrel(const ListeIstanti& istanti, const std::string& path, NumberFormat::Format formato);
