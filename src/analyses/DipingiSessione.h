#pragma once

#include "analyses/PitturaDifferita.h"
#include "model/Rete.h"
#include "model/Veicolo.h"

#include <QImage>

#include <cstdint>
#include <memory>

struct Sessione;

/// The image a target names in the session.
QImage& immagineBersaglio(Sessione& s, PitturaDifferita::Bersaglio b);

/// Paints on target `b` now, or records it after the target's earlier painting.
void dipingi(Sessione& s, PitturaDifferita::Bersaglio b, PitturaDifferita::Lavoro lavoro);
/// The same for painting that replaces the whole image: what was recorded for it is dropped.
void ridipingi(Sessione& s, PitturaDifferita::Bersaglio b, PitturaDifferita::Lavoro lavoro);
/// A collision dot: a one-pixel line from (px, py) to (px + 1, py + 1), px and py the point at
/// `scala` rounded half to even. Nothing on an image that is null when the dot is painted.
void dipingiPunto(Sessione& s, PitturaDifferita::Bersaglio b, double scala, PuntoF p, uint32_t colore);
/// Does the painting held back, every target in recorded order. Call before reading an image.
void completaPittura(Sessione& s);

/// The session's network as painting needs it: a copy when the painting is held back (the
/// network may change before it is done), the session's own otherwise.
std::shared_ptr<const Rete> reteDaDipingere(const Sessione& s);
