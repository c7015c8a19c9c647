#pragma once

#include "base/NumberFormat.h"
#include "model/Rete.h"
#include "model/RisultatiAnalisi.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// The three maps of an area window, in drawing and saving order.
enum TipoMappa { VeicoloVeicolo = 0, VeicoloOstacolo = 1, Totale = 2 };

/// Area-map palette by class, 0x00BBGGRR: silver, green, lime, yellow green, yellow, olive,
/// orange, brown, red, maroon. Class 0 is silver, unlike energy class 0.
inline constexpr std::array<uint32_t, 10> ColoriAree{0xC0C0C0, 0x008000, 0x00FF00, 0x00FFBF, 0x00FFFF,
                                                     0x008080, 0x0080FF, 0x0058B0, 0x0000FF, 0x000080};

/// The six images of one area window: a map and a legend per map kind.
struct ImmaginiAree {
    std::array<QImage, 3> Mappe;    // DisegnoCollisioni_VeicoloVeicolo_IMG, _VeicoloOstacolo_, _Totale_
    std::array<QImage, 3> Legende;  // LegendaCollisioni_VeicoloVeicolo_IMG, ...
    /// True once DisegnaMappeAree has drawn them.
    bool Disegnate = false;
};

/// Cell values of the three map kinds, each (NumCelleY + 1) x (NumCelleX + 1), row by row.
struct ValoriAree {
    int Righe = 0;
    int Colonne = 0;
    std::array<std::vector<double>, 3> Valori;
    double valore(TipoMappa tipo, int riga, int colonna) const
    {
        return Valori[tipo][size_t(riga) * size_t(Colonne) + size_t(colonna)];
    }
};

/// Counts: kinds 0 to 2 (and 0 to 3) summed as 64-bit integers, then taken as doubles.
ValoriAree valoriCollisioni(const Griglia& griglia);
/// Energies [J]: (kind 0 + kind 1) + kind 2, and that plus kind 3, summed in this order.
ValoriAree valoriEnergia(const Griglia& griglia);

/// Minimum m (starting at 1e9), maximum M (starting at 0) and class step s = (M - m) / 10
/// over every cell of one map, empty cells included.
struct StatisticheMappa {
    double Minimo = 1e9;
    double Massimo = 0;
    double Passo = 0;
};
StatisticheMappa calcolaStatistiche(const std::vector<double>& valori);

/// Class 1 to 9 of a cell value given its map's m and s; 0 when v < m + s (not painted).
/// Each threshold is m + k * s; v >= m + 9 s (so v = M, and every cell when s = 0) is 9.
int ClasseArea(double v, double m, double s);

/// Titles of one window: the three map titles and the legend title.
struct TitoliAree {
    std::array<std::string, 3> Mappe;
    std::string Legenda;
};
TitoliAree titoliCollisioni();
TitoliAree titoliEnergia();

/// What the drawing reads besides the cell values.
struct ParametriMappe {
    double Scala = 2;           // pixels per metre, as parsed by the command that ran
    double ScalaRete = 2;       // pixels per metre of the network polygons
    NumberFormat::Format Formato = NumberFormat::Point;  // of the legend numbers
    double LatoArea = 5;        // m
    double EstensioneX = 0;     // m
    double EstensioneY = 0;     // m
};

/// Draws the three maps (network, grid lines, coloured cells, title) and their legends,
/// replacing all six images.
void DisegnaMappeAree(ImmaginiAree& immagini, const ValoriAree& valori, const Rete& rete,
                      const ParametriMappe& parametri, const TitoliAree& titoli);

/// The ten legend rows: m + k s, " <= E < ", m + (k+1) s, numbers in the ",0.0" pattern.
std::array<std::string, 10> righeLegendaAree(const StatisticheMappa& statistiche, NumberFormat::Format formato);

/// A legend of the ten area colours: a title and one text per class row, sizes at scale / 2.
void disegnaLegendaDieciClassi(QImage& legenda, double scala, const std::string& titolo,
                               const std::array<std::string, 10>& righe);
/// One ten-row legend with rows "m + k s <= E < m + (k+1) s" in the ",0.0" pattern.
void DisegnaLegendaAree(QImage& legenda, double scala, const StatisticheMappa& statistiche,
                        const std::string& titolo, NumberFormat::Format formato);
