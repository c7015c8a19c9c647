#pragma once

#include "readers/DatasetLetto.h"

#include <string>

/// The two meta files of a highD tracks file: "XX_tracks.csv" -> "XX_tracksMeta.csv",
/// "XX_recordingMeta.csv" in the same folder.
std::string metaTracceHighD(const std::string& tracksPath);
std::string metaRegistrazioneHighD(const std::string& tracksPath);

/// Reads a highD recording: XX_tracks.csv with its XX_tracksMeta.csv and XX_recordingMeta.csv
/// beside it. The frame rate comes from the recording meta; one frame in `ogniN` is kept (counted
/// from the first). Per row: x, y (top-left of the bounding box, image frame, Y down, metres),
/// width (length along the road), height (vehicle width), xVelocity, yVelocity (m/s). The heading
/// is the velocity's direction; a standing vehicle heads along its driving direction (1: -x,
/// 2: +x). The footprint is the box turned by the heading about its centre, moved by (10, 20) m so
/// that the image's origin lies where the drawing's margins end. Throws IoError (a meta file
/// missing, named), ParseError (file, line, column, text) or CommandError (ogniN below 1).
DatasetLetto leggiHighD(const std::string& tracksPath, int ogniN);
