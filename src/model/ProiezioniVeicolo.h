#pragma once

#include "model/Collisione.h"

#include <array>
#include <vector>

/// One step of a look-away projection: the instant it stands for, its time [s] and the
/// moved footprint.
struct PassoProiettato {
    int Istante = 0;
    double Tempo = 0;
    struct {
        std::array<PuntoF, 4> Spigoli{};
    } Poligono;
};

/// What a distracted driver of one vehicle would do from one instant on, for the replay:
/// every projected footprint per direction over the whole distraction time, and the first
/// vehicle and first obstacle hit per direction exactly as the analysis run finds them.
struct ProiezioniVeicolo {
    /// False when the vehicle is not projected (absent from the previous instant, standing
    /// still there, or not moving forward in time); the other fields are then empty.
    bool Proiettata = false;
    /// Per direction FR, SX, DX, in step order.
    std::array<std::vector<PassoProiettato>, 3> Passi;
    /// The run's answers: Indice is an entry of instant IstanteCollisione / a position in the
    /// obstacle list.
    TCollisione Veicoli;
    TCollisione Ostacoli;
};
