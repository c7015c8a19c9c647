#pragma once

#include "model/Rete.h"

#include <QImage>

/// Draws the network on an image: every obstacle (grey 0x808080), then every link
/// (silver 0xC0C0C0), as filled polygons with corners at round(scale * metres).
void disegnaRete(QImage& image, const Rete& rete, double scala);
