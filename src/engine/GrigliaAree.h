#pragma once

#include "base/NumberFormat.h"
#include "model/RisultatiAnalisi.h"

#include <string>
#include <vector>

/// Sizes the grid for the extents [m] and cell side latoArea [m] and sets every cell to 0:
/// NumCelleX = trunc(estensioneX / latoArea) + 1, the same in Y. Throws CommandError for a
/// side that is not greater than 0 or a grid too large to hold (the side written in `formato`).
void ricostruisciGriglia(Griglia& g, double latoArea, double estensioneX, double estensioneY,
                         NumberFormat::Format formato);

/// Adds a counted collision at p [m] with energy [J] to its cell for kind 0 to 3 (FR, SX, DX,
/// obstacle), together with its speed change [km/h] and its death and injury probabilities
/// with seatbelt. The cell is decided by single-precision bounds; a point outside the grid is
/// left out. Errors are written as lines to `diagnostica` and the run goes on.
void PosizionaCollisioneSullaGriglia(Griglia& g, std::vector<std::string>& diagnostica, PuntoF p, double energia,
                                     int kind, double deltaV, float morti, float feriti);

/// Asks the memory for the cell values that PosizionaCollisioneSullaGriglia would change for
/// a collision at p of kind 0 to 3, without changing anything: the run's results are applied
/// one after the other on one thread, and the cells of a large grid are far apart.
void AnticipaCellaDellaGriglia(const Griglia& g, PuntoF p, int kind);

/// Per-dataset averages of a pooled grid: energies and sums divided by F, counts divided and
/// rounded half to even; the largest energy and the raw values stay as they are.
void dividiGriglia(Griglia& g, int F);
