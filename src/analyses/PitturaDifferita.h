#pragma once

#include "model/Rete.h"
#include "model/Veicolo.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct Sessione;

/// The painting of the session's images, done as it is asked for or held back until somebody
/// looks at the images. Held back (the command line, which shows no window), each image's
/// painting is recorded in order and done when a command saves it or a window shows it: the
/// same pixels, later, and never for a command that only prints or saves numbers.
struct PitturaDifferita {
    /// The images painted independently of each other.
    enum Bersaglio { Disegno, Sbandamenti, Mappa, LegendaCollisioni, LegendaTipi, AreeEnergia, AreeCollisioni,
                     NumeroBersagli };
    using Lavoro = std::function<void(Sessione&)>;

    /// True: record the painting instead of doing it.
    bool Differita = false;

    struct Passo {
        PitturaDifferita::Lavoro Dipinto;
        // A run of dots at one scale, kept compact: a run adds tens of thousands of them.
        double Scala = 0;
        std::vector<std::pair<PuntoF, uint32_t>> Punti;
    };
    std::array<std::vector<Passo>, NumeroBersagli> Passi;
};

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
