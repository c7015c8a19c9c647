#pragma once

#include "readers/DatasetLetto.h"

#include <functional>
#include <string>

/// Offset (dx, dy) of length h perpendicular to the direction from (x1, y1) to (x2, y2):
/// h * (-(y2 - y1), x2 - x1) / |(x2 - x1, y2 - y1)|, and (h, 0) for coincident points.
/// On an arithmetic failure calls `console` with "ERRORE CalcolaScostamentoCoordinate():" and
/// the error's text, leaving dx and dy as far as they were computed.
void CalcolaScostamentoCoordinate(double x1, double y1, double x2, double y2, double h, double& dx, double& dy,
                                  const std::function<void(const std::string&)>& console);

/// Direction from (x1, y1) to (x2, y2) in degrees, in [0, 360); 0 for coincident points.
double CalcolaAngoloDirezione(double x1, double y1, double x2, double y2);

/// Reads an SSAM CSV export (numbers with a point); the dataset it returns is written with a
/// comma from then on. `console` receives console lines and is called on the thread that
/// reads. Line 15 must be a time line; blank lines after it are skipped. Throws ParseError
/// (file, line, field, text) or IoError.
DatasetLetto leggiSsam(const std::string& path, const std::function<void(const std::string&)>& console);
/// The same with options; safe on any thread with a thread-safe `console`.
DatasetLetto leggiSsam(const std::string& path, const std::function<void(const std::string&)>& console,
                       const LetturaOpzioni& opzioni);
