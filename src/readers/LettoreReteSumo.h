#pragma once

#include "model/Rete.h"

#include <map>
#include <string>

/// Kind ("rigido", "elastico" or "" to skip) of the obstacles made from a polygon type.
using TipiPoligoni = std::map<std::string, std::string>;

/// The defaults (building, wall: rigido; barrier, guardrail, fence: elastico) changed by a text
/// "type=kind,type=kind" (kind rigido, elastico or none). Throws CommandError for a malformed
/// pair or an unknown kind.
TipiPoligoni tipiPoligoni(const std::string& modifiche = {});

/// The drawing frame from bounds in SUMO's frame: 3 m of margin for the obstacles beside the
/// roads, then x_off = 10 - xmin and y_ref = ymax + 20, each rounded to whole centimetres.
CorniceSumo corniceDaLimiti(double xmin, double ymax);

/// The frame of a SUMO network from the bounds of its lane outlines and junction shapes.
/// Throws IoError, or ParseError (file, line, column).
CorniceSumo corniceReteSumo(const std::string& netPath);

/// Reads a SUMO network (.net.xml, plain or gzip): every lane of every edge but walking areas
/// and crossings becomes one link per shape segment (segments under 5 cm are left out), the
/// lane's width across it. With `polyPath`, each edge of each <poly> whose type maps to a kind
/// becomes a 0.3 m thin obstacle along that edge, oriented as the edge in the drawing frame; a
/// type is looked up whole, then by its last and its first dot-separated part ("barrier.wall"
/// is a wall). The <location> is kept. Throws IoError, or ParseError (file, line, column).
Rete leggiReteSumo(const std::string& netPath, const std::string& polyPath = {},
                   const TipiPoligoni& tipi = tipiPoligoni());
