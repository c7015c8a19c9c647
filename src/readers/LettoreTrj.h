#pragma once

#include "readers/DatasetLetto.h"

#include <functional>
#include <string>

/// Reads an SSAM binary trajectory file (.trj, as VISSIM, Aimsun, Paramics and SUMO's trace
/// exporter write it). Every VEHICLE record becomes the vehicle line the SSAM text reader
/// reads: coordinates times the file's scale, feet turned into metres (× 0.3048), the speed
/// into km/h (× 3.6), all in double precision, the time of the last TIMESTEP; from there the
/// dataset is built exactly as from the text, and written with a comma from then on. `console`
/// receives the footprint's console lines. Throws ParseError naming the file, the byte offset
/// and the record for a malformed file, IoError when it cannot be read; nothing of a failed
/// load is kept. Safe on any thread with a thread-safe `console`.
DatasetLetto leggiTrj(const std::string& path, const std::function<void(const std::string&)>& console,
                      const LetturaOpzioni& opzioni = LetturaOpzioni{});
