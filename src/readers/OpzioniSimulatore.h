#pragma once

#include "model/CorniceSumo.h"

#include <optional>
#include <string>
#include <vector>

/// What the simulator and dataset readers need besides the file: kept by the session so that a
/// multiple analysis reads every file of the folder the same way.
struct OpzioniSimulatore {
    /// SUMO route or additional files with the vType definitions (FCD).
    std::vector<std::string> FileTipi;
    /// The drawing frame of the SUMO network loaded, if any (FCD); without it the frame comes
    /// from the trajectories' own bounds.
    std::optional<CorniceSumo> Cornice;
    /// highD: one frame in N is kept (1 keeps all).
    int OgniN = 1;
};
