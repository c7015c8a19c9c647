#pragma once

#include <string>

/// The simulator or dataset kind of a trajectory file, told by its content: "SUMO" (XML, plain
/// or gzip), "HIGHD" (a CSV header with frame, id, xVelocity), "NGSIM" (a CSV header with
/// Vehicle_ID, Frame_ID, Local_Y). Throws IoError when the file cannot be read, CommandError
/// naming the file when it is none of these.
std::string riconosciTipoTraiettorie(const std::string& path);
