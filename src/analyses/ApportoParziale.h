#pragma once

#include "analyses/FileParziale.h"
#include "engine/OsservatoreRun.h"
#include "engine/RunDistrazione.h"

#include <string>
#include <vector>

/// Records what a dataset's run paints and places on the grid, in order, instead of doing it:
/// a shard keeps them for the merge.
class RegistratoreApporto : public OsservatoreRun {
public:
    void puntoSbandamento(PuntoF punto, uint32_t colore) override;
    void puntoEnergia(PuntoF punto, uint32_t colore) override;
    void collisioneSullaGriglia(const CollisioneGriglia& collisione) override;

    std::vector<PuntoDisegno> Punti;
    std::vector<CollisioneGriglia> Griglia;
};

/// Adds a recorded dataset to the run's results as its walk did: counters added, value lists
/// and table rows appended, dots painted through the run's observer and collisions placed
/// on the run's grid, each in the recorded order.
void applicaApporto(const RisultatoParziale& p, ContestoRun& run);

/// The partial results of one run, found and checked before any is used.
struct IndiceParziali {
    /// What the run's datasets share (from the first file found).
    ContestoParziale Contesto;
    /// The file of each list position.
    std::vector<std::string> File;
};

/// Reads the start of every file ending in EstensioneParziale in `cartelle`. Throws
/// CommandError naming the files when there are none, when two belong to different runs
/// (settings, file list, network or starting dataset), when a position comes twice or when
/// positions are missing; IoError for a folder that is not there.
IndiceParziali indiceParziali(const std::vector<std::string>& cartelle);
