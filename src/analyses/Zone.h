#pragma once

#include "base/NumberFormat.h"
#include "analyses/Sessione.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Zone operations of the zones window: settings, conversions between pixels and metres,
/// snapping, adding, dragging, deleting, editing, and the ".zon" zone file.

/// The zones window's grid size [m], scale [px/m] and dT [s], parsed in `formato`. Throw CommandError naming the field when the text is not a number (and, for
/// grid size and scale, when it is not greater than 0).
double leggiLatoAreaZone(const CampiDettaglioAree& campi, NumberFormat::Format formato);
double leggiScalaZone(const CampiDettaglioAree& campi, NumberFormat::Format formato);
double leggiDeltaTempoZone(const CampiDettaglioAree& campi, NumberFormat::Format formato);

/// Metres of a pixel value: p / s.
inline double metriDaPixel(int32_t pixel, double scala) { return pixel / scala; }
/// X, Y, width and height of a zone in metres, in the general format: the texts of the
/// settings dialog, the ".zon" file and the zone table.
std::array<std::string, 4> testiMetriZona(const Zona& zona, double scala, NumberFormat::Format formato);
/// Pixels of a length in metres: nearest(s × v), ties to even. Throws CommandError when the
/// result does not fit a 32-bit integer (the value written in `formato`).
int32_t pixelDaMetri(double metri, double scala, NumberFormat::Format formato);

/// One pixel value snapped to the grid: m = v / s, q = m / c, n = nearest(q),
/// v' = nearest(s × (m − (q − n) × c)), all in double and in that order.
int32_t rettificaValore(int32_t valore, double lato, double scala, NumberFormat::Format formato);
/// Snaps X, Y, Larghezza and Altezza of every zone to a grid of side `lato` metres.
void RettificaZone(std::vector<Zona>& zone, double lato, double scala, NumberFormat::Format formato);
/// "Fix zone": RettificaZone with the zones window's grid size and scale.
void applicaRettificaZone(Sessione& s);

/// The current local time as hh:mm:ss, the name of a new zone.
std::string oraCorrente();
/// Left edge of a new zone in drawing pixels: the horizontal middle of the visible part of
/// the drawing, in single precision (the window puts the new label 3 pixels to its right).
float bordoSinistroNuovaZona(int larghezzaVista, int scrollX);
/// "Add zone": a square of five grid cells whose left edge is at the horizontal middle of
/// the visible part of the drawing (single precision) and top edge at its top.
/// Appends it to s.Zone and returns its position. Throws CommandError on a bad field.
int aggiungiZona(Sessione& s, const std::string& nome, int larghezzaVista, int scrollX, int scrollY);

/// Dragging: the zone's centre follows the pointer (px, py) in drawing pixels.
void trascinaZona(Zona& zona, int px, int py, NumberFormat::Format formato);

/// "Delete zone": removes the first zone named `nome` (letter case ignored). Returns false,
/// changing nothing, when no zone has that name.
bool eliminaZona(Sessione& s, std::string_view nome);
/// "Clear zones".
void eliminaTutteLeZone(Sessione& s);

/// The texts of the zone settings dialog: the name and the rectangle in metres.
struct CampiProprietaZona {
    std::string Nome;
    std::string X = "5";
    std::string Y = "5";
    std::string Larghezza = "5";
    std::string Altezza = "5";
};
/// The dialog's texts for zone `indice` (general format, metres). Throws CommandError on a
/// bad scale or an index out of range.
CampiProprietaZona proprietaZona(const Sessione& s, int indice);
/// "Save" of the dialog: every field is parsed first, so a field that does not convert
/// (CommandError naming it) changes nothing.
void applicaProprietaZona(Sessione& s, int indice, const CampiProprietaZona& campi);

/// The lines of the ".zon" file of the current zones (no snapping here).
std::vector<std::string> righeFileZone(const Sessione& s);
/// "Save zones" after the user chose `path`: snaps all zones, then writes the file.
void salvaZone(Sessione& s, const std::string& path);
/// "Import zones": with a path, reads the settings and the zones of the file (replacing all
/// zones); then snaps. Without one (dialog cancelled) it only snaps. A file that fails
/// (ParseError/IoError naming file and line) leaves fields and zones as they were.
void importaZone(Sessione& s, const std::optional<std::string>& path);
