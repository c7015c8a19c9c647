#pragma once

#include "model/FileTesto.h"

#include <QImage>

#include <string>
#include <vector>

/// Writes the lines, each ended by a line feed, replacing the file. Throws IoError.
void scriviRighe(const std::string& path, const std::vector<std::string>& righe);
/// Writes an image as PNG. An image that was never drawn is written at `vuota` size,
/// transparent (the legends are 100 x 100 before anything is drawn on them); with no
/// such size it is an IoError, as is a failed write.
void salvaPng(const QImage& image, const std::string& path, QSize vuota = QSize());
