#pragma once

#include "base/NumberFormat.h"
#include "model/StatoDataset.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

/// What a trajectory reader builds before the caller swaps it into the session.
struct DatasetLetto {
    /// Only Istanti and EstensioneX/Y are filled; the load sizes the drawings from them.
    StatoDataset Dataset;
    /// The number format the session uses once this dataset is loaded.
    NumberFormat::Format Formato = NumberFormat::Comma;
    double PassoTemporale = 0;  // s
    /// False when the file has no "identificativo" column: the caller empties the dataset
    /// and keeps the previous extents and image sizes.
    bool Completo = true;
    /// Message-box text raised by the load (the gap or the missing-column message).
    std::optional<std::string> Messaggio;
};

/// How a trajectory reader is run. The defaults are those of an interactive load.
struct LetturaOpzioni {
    /// Polled every few thousand lines; once it is true the reader throws LetturaAnnullata.
    const std::atomic<bool>* Annulla = nullptr;
    /// Threads of a KESTREL load: 0 lets the reader choose (two halves on a large file when
    /// the machine has two cores), 1 keeps it on the caller's thread (a load in the background
    /// that should leave the other core to the analysis), 2 splits even a small file.
    unsigned Fili = 0;
};

/// A load given up because its stop flag was raised; nothing of it is kept.
class LetturaAnnullata : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A reader calls it for every line (0-based `riga`); every few thousand lines it throws
/// LetturaAnnullata for `path` once the stop flag of `opzioni` is raised.
inline void controllaAnnulla(const LetturaOpzioni& opzioni, const std::string& path, size_t riga)
{
    constexpr size_t kPasso = 4096;
    if (riga % kPasso == 0 && opzioni.Annulla && opzioni.Annulla->load(std::memory_order_relaxed))
        throw LetturaAnnullata(path + ": the load was stopped");
}
