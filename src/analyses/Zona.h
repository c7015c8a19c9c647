#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// One rectangular zone drawn over a grid image, in pixels of the zone drawing
/// (y grows downwards).
struct Zona {
    std::string Nome;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Larghezza = 0;
    int32_t Altezza = 0;
};

/// The zones window's settings fields, as typed; parsed each time they are needed.
struct CampiDettaglioAree {
    std::string LatoArea_TXT = "5";      // grid size [m]
    std::string scala_TXT = "2";         // pixels per metre of the zone drawing
    std::string deltaTempo_TXT = "1";    // time step of the datasets [s]
    bool AnalizzaFlussi = false;         // "Flow Sum"
};

/// Tabella_Zone_TXT: rows of 17 cells; row 0 holds the column titles, rows 1 to 3 the
/// headings written by the analysis, row k + 4 zone k.
using TabellaZone = std::vector<std::vector<std::string>>;

/// The zone table before any analysis: the title row only.
TabellaZone tabellaZoneIniziale();

/// Position of the first zone whose name matches, ASCII letter case ignored, or -1.
int trovaZona(const std::vector<Zona>& zone, std::string_view nome);
