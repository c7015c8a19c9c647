#pragma once

#include "model/CorniceSumo.h"

#include <optional>
#include <string>

/// Where the drawing frame (metres, Y down) lies in the frame of a GIS export:
/// X = X0 + x, Y = Y0 - y. Without a projection the export carries a local engineering frame
/// (Y up, metres) and is not georeferenced.
struct Georiferimento {
    double X0 = 0;
    double Y0 = 0;
    /// The projected CRS as WKT; empty for the local frame.
    std::string Wkt;
    /// What the frame is, for the user: "EPSG:32632", the SUMO projection, or the local frame.
    std::string Descrizione = "a local engineering frame";

    bool georiferito() const { return !Wkt.empty(); }
    double x(double xDisegno) const { return X0 + xDisegno; }
    double y(double yDisegno) const { return Y0 - yDisegno; }
};

/// What the messages call the CRS and the origin: the command line's options, or a window's
/// fields.
struct NomiGeoriferimento {
    std::string Crs = "--crs";
    std::string Origine = "--origin";
};

/// The export's frame from "--crs EPSG:NNNN" and "--origin X0,Y0" (points as decimal
/// separators): the drawing frame's (0, 0) becomes projected point (X0, Y0). Both are needed
/// together; the CRS must be projected in metres. Throws CommandError naming the fault. The CRS
/// is looked up through the GIS module (analyses/ModuloGis.h), loaded then.
Georiferimento georiferimentoDaOpzioni(const std::string& crs, const std::string& origine,
                                       const NomiGeoriferimento& nomi = {});

/// The frame a SUMO network's <location> gives: its projection and offsets. A network that
/// is not projected ("!") or whose projection is not understood gives SUMO's own frame as a
/// local frame. A projection is read through the GIS module, loaded then.
Georiferimento georiferimentoSumo(const LocalizzazioneSumo& l);

/// What an export uses: the options when given, else the SUMO network's location when a SUMO
/// network is loaded, else the local frame (X = x, Y = -y).
Georiferimento scegliGeoriferimento(const std::optional<std::string>& crs, const std::optional<std::string>& origine,
                                    const std::optional<LocalizzazioneSumo>& sumo, const NomiGeoriferimento& nomi = {});

/// A GIS export asked for before a command runs: the folder and the frame.
struct RichiestaGis {
    std::string Cartella;
    Georiferimento Frame;
};
