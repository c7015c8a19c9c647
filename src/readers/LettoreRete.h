#pragma once

#include "base/NumberFormat.h"
#include "model/Rete.h"

#include <string>

/// Reads a KESTREL network file, numbers in `formato`: "rigido" and "elastico"
/// lines become obstacles, "arco" lines links, any other line is skipped (blank ones too).
/// Throws IoError, or ParseError naming the file, the 1-based line and the reason (a number
/// that does not convert, a corner beyond single precision, an obstacle line with fewer than 10
/// fields, a link line with fewer than 9, a UTF-16 or binary file).
Rete leggiRete(const std::string& path, NumberFormat::Format formato);
