#pragma once

#include "model/StatoDataset.h"

#include <optional>
#include <string>

/// What a trajectory reader builds before the caller swaps it into the session.
struct DatasetLetto {
    /// Only Istanti, EstensioneX/Y and LarghezzaDisegno/AltezzaDisegno are filled.
    StatoDataset Dataset;
    double PassoTemporale = 0;  // s
    /// False when the file has no "identificativo" column: the caller empties the dataset
    /// and keeps the previous extents and image sizes.
    bool Completo = true;
    /// Message-box text raised by the load (the gap or the missing-column message).
    std::optional<std::string> Messaggio;
};
