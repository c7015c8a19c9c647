#pragma once

#include "model/Veicolo.h"

#include <array>
#include <deque>
#include <cstdint>
#include <functional>
#include <vector>

struct Sessione;

/// Painting of the session's images held back until somebody looks at them. When it is held
/// back (the command line, which shows no window), each image's painting is recorded in order
/// and done (see DipingiSessione.h) when a command saves the image or a window shows it: the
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
        // A run of dots at one scale, kept compact: a run adds up to millions of them. In
        // blocks, not one array: growing an array copies it into fresh memory again and again.
        double Scala = 0;
        std::deque<std::pair<PuntoF, uint32_t>> Punti;
    };
    std::array<std::vector<Passo>, NumeroBersagli> Passi;
};
