#pragma once

#include "readers/DatasetLetto.h"

#include <string>

/// Reads an NGSIM vehicle trajectory file (CSV with the published column names Vehicle_ID,
/// Frame_ID, Local_X, Local_Y, v_length, v_Width, v_Vel, and optionally v_Acc, Lane_ID), at 10
/// frames per second. Feet become metres, ft/s km/h. Local_Y (along the road) is the drawing's X
/// and Local_X (across it, towards the right of the travel) its Y, so traffic heads to +X; the
/// front centre is (Local_Y, Local_X); the frame is shifted to keep 3 m inside the drawing's
/// margins. The heading comes from a vehicle's successive positions (the next position for its
/// first frame; a standing vehicle keeps its last heading). A row repeated for the same vehicle
/// and frame is kept once, and the repeats are counted in the returned message. Throws IoError
/// or ParseError (file, line, column, text).
DatasetLetto leggiNgsim(const std::string& path);
