#pragma once

#include "analyses/Georiferimento.h"
#include "analyses/Sessione.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// The export of an analysis to GIS files: the collision points, the network and the zones into
/// "collisions.gpkg", the area grids into "areas.tif". GDAL writes them, inside the GIS module
/// (analyses/ModuloGis.h), which the first export loads.

/// The bands of areas.tif, in order, named by their descriptions.
inline constexpr std::array<std::string_view, 10> BandeAree{
    "count vehicle-vehicle", "count vehicle-obstacle", "count total",         "energy total [J]",
    "energy mean [J]",       "energy max [J]",         "delta-v total [km/h]", "delta-v mean [km/h]",
    "deaths with belts",     "injuries with belts",
};

/// Creates `cartella` when missing and checks that a file can be written in it; throws
/// IoError otherwise. Called before an analysis, so that a bad folder costs no run.
void verificaCartellaGis(const std::string& cartella);

/// Loads the GIS module now; throws CommandError naming it when it cannot be loaded. Called
/// before an analysis that will export, so that a missing module costs no run.
void verificaModuloGis();

/// Writes collisions.gpkg and, after an area analysis, areas.tif into `cartella` (created
/// when missing), from the collisions the session kept (Sessione::ConservaCollisioni), its
/// network, its zones and its grid. A frame that is not georeferenced is told through s.Ui.
/// Returns the files written; each is written under a temporary name and renamed into place.
/// Throws CommandError when the session does not keep the collisions or the GIS module cannot be
/// loaded, IoError when a write fails.
std::vector<std::string> esportaGis(Sessione& s, const std::string& cartella, const Georiferimento& frame);
