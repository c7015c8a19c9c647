#pragma once

#include "readers/DatasetLetto.h"
#include "readers/OpzioniSimulatore.h"

#include <string>

/// Reads the FCD output of SUMO (<timestep time><vehicle id x y angle type speed .../>), plain or
/// gzip-compressed (told by content), streaming: memory grows with the observations, not with
/// the file. Persons, containers and other elements are skipped; timesteps without vehicles
/// before the first one with vehicles are passed over, and times count from that first one.
/// Vehicle ids become 1, 2, ... in order of first appearance (the key text is the number); the
/// SUMO ids are kept in Dataset.NomiVeicoli. Sizes from the vTypes of opzioni.FileTipi; the
/// frame from opzioni.Cornice, else from the footprints' bounds. The session formats with a comma
/// afterwards. Throws IoError or ParseError (file, line, column
/// of the XML, what was wrong): a timestep not after the one before, a vehicle without id, x, y
/// or angle, a value that is not a number, malformed or truncated XML or gzip data.
DatasetLetto leggiFcd(const std::string& path, const OpzioniSimulatore& opzioni,
                      const LetturaOpzioni& lettura = {});
