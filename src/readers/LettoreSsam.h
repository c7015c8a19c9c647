#pragma once

#include "readers/DatasetLetto.h"

#include <functional>
#include <string>

/// Reads an SSAM CSV export (numbers with a point); the dataset it returns is written with a
/// comma from then on. `console` receives console lines and is called on the thread that
/// reads. Line 15 must be a time line; blank lines after it are skipped. Throws ParseError
/// (file, line, field, text) or IoError.
DatasetLetto leggiSsam(const std::string& path, const std::function<void(const std::string&)>& console);
/// The same with options; safe on any thread with a thread-safe `console`.
DatasetLetto leggiSsam(const std::string& path, const std::function<void(const std::string&)>& console,
                       const LetturaOpzioni& opzioni);
