#pragma once

#include "readers/DatasetLetto.h"
#include "readers/SagomaVeicolo.h"

#include <array>
#include <cstdint>
#include <vector>

/// One vehicle at one frame of a dataset published by frame numbers (highD, NGSIM), already in
/// metres, km/h and the drawing frame's orientation.
struct OsservazioneDataset {
    int64_t fotogramma = 0;  // the dataset's frame number
    int32_t identificativo = 0;
    std::array<PuntoD, 4> sagoma{};
    double direzione = 0;  // degrees, [0, 360)
    double lunghezza = 0, larghezza = 0;
    double velocita = 0;  // km/h
    double accelerazione = 0;
    int32_t corsia = 0;
};

/// Builds the dataset from observations in any order: instants by frame (the first frame is time
/// 0, `dt` seconds per frame), rows of one frame by identifier, the corners moved by `spostamento`
/// and stored in single precision; then placeholders, extents and the gap check, as every reader finishes.
DatasetLetto datasetDaOsservazioni(std::vector<OsservazioneDataset>& osservazioni, double dt,
                                   PuntoD spostamento);

/// The shift that brings the footprints to 3 m inside (10 m, 20 m), rounded to centimetres, as
/// the SUMO frame is made from bounds.
PuntoD spostamentoDaLimiti(const std::vector<OsservazioneDataset>& osservazioni);
