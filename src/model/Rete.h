#pragma once

#include "model/CorniceSumo.h"
#include "model/Veicolo.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

/// A fixed obstacle: "rigido" or "elastico".
struct Ostacolo {
    std::string Tipo;
    double Orientamento = 0;          // degrees, normalised once each way
    std::array<PuntoF, 4> Spigoli{};
    float MaxX = 0, MaxY = 0, MinX = 0, MinY = 0;
};

/// A road link, drawn only.
struct Arco {
    std::array<PuntoF, 4> Spigoli{};
    float MaxX = 0, MaxY = 0, MinX = 0, MinY = 0;
};

/// The network: keys are the positions among each kind ("0", "1", ...).
struct Rete {
    std::vector<Ostacolo> Ostacoli;
    std::vector<Arco> Archi;
    /// Set when the network was read from a SUMO network file.
    std::optional<LocalizzazioneSumo> Localizzazione;
};
