#pragma once

#include "readers/DatasetLetto.h"

#include <string>

/// Shown when a trajectory file has no "identificativo" column (a fixed text, separators and
/// the single closing double quote included).
extern const char* const MessaggioColonneMancanti;

/// Reads a KESTREL trajectory file (numbers with a decimal comma).
/// Blank lines after the units line are skipped; the time step and the first time come from
/// the "istante" column. Throws IoError (unreadable file) or ParseError naming the file, the
/// 1-based line, the column and the text.
DatasetLetto leggiKestrel(const std::string& path);
/// The same with options; safe on any thread. A large file is read in two halves on two
/// threads unless Fili says otherwise; the dataset, and the error of a faulty file, are those
/// of a reading on one thread.
DatasetLetto leggiKestrel(const std::string& path, const LetturaOpzioni& opzioni);
