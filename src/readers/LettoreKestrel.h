#pragma once

#include "readers/DatasetLetto.h"

#include <string>

/// Shown when a trajectory file has no "identificativo" column (a fixed text, separators and
/// the single closing double quote included).
extern const char* const MessaggioColonneMancanti;

/// Reads a KESTREL trajectory file. Sets the process-wide decimal separator to a comma first;
/// `scalaTesto` is the text of scala_TXT, parsed when the image sizes are set.
/// Blank lines after the units line are skipped; the time step and the first time come from
/// the "istante" column. Throws IoError (unreadable file) or ParseError naming the file, the
/// 1-based line, the column and the text.
DatasetLetto leggiKestrel(const std::string& path, const std::string& scalaTesto);
/// The same with options: without ImpostaSeparatore the separator is left alone (numbers are
/// read with a comma all the same), which makes the call safe on a background thread. A large
/// file is read in two halves on two threads unless Fili says otherwise; the dataset, and the
/// error of a faulty file, are those of a reading on one thread.
DatasetLetto leggiKestrel(const std::string& path, const std::string& scalaTesto, const LetturaOpzioni& opzioni);
