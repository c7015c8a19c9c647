#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <array>
#include <cstdint>
#include <string>

/// Painting conventions shared by every drawing of the maps layer.
///
/// All drawing is aliased (no antialiasing) with a one-pixel pen, so that every pixel is
/// either the pen colour, the fill colour or untouched. A filled rectangle with corners
/// (x1, y1) and (x2, y2) covers both corners: its outline runs on columns x1 and x2 and
/// rows y1 and y2, and the fill paints the pixels inside. Filled polygons follow the same
/// rule: the outline through the corners paints the right and bottom edges too, so a cell
/// and its neighbour share the pixels of their common edge (the later one wins).
/// Texts use the platform's default sans-serif face at the given point size, at 96 dots per
/// inch, with their top-left corner at the given pixel and a transparent background.
namespace Pittura {

/// A colour given as 0x00BBGGRR, the way the drawings store colours.
QColor coloreDaBGR(uint32_t bgr);

/// Outline and network colours shared by the drawings, 0x00BBGGRR.
inline constexpr uint32_t Argento = 0xC0C0C0;
inline constexpr uint32_t Grigio = 0x808080;

/// How an image states its resolution in the PNG it is saved as.
enum class Risoluzione {
    Fissa,       // 96 dots per inch, so that point sizes give the same pixels everywhere
    Piattaforma  // the toolkit's default: the drawings a trajectory load sizes keep it
};
/// The most pixels an image may have (1 GiB at 32 bits a pixel): a dataset whose extents and
/// scale ask for more would take the machine's memory for a picture no one can look at.
inline constexpr long long PixelMassimi = 1LL << 28;
/// Whether an image of the given size is beyond PixelMassimi.
bool troppoGrande(int larghezza, int altezza);
/// A white image of the given size (a null image when a side is 0 or less, or when it is
/// troppoGrande: the drawing is left out, as on a null image every painter is inactive).
QImage immagineBianca(int larghezza, int altezza, Risoluzione risoluzione = Risoluzione::Fissa);
/// `image` at a new size, stating `risoluzione`: what it held stays at the top left, pixel
/// for pixel (all of it at the same size, cropped at a smaller one), the rest is white.
/// A null image gives a white one; a side of 0 or less a null one.
QImage ridimensionata(const QImage& image, int larghezza, int altezza, Risoluzione risoluzione);

/// A painter ready for the conventions above; inactive on a null image.
void prepara(QPainter& p);

/// Rectangle from (x1, y1) to (x2, y2), both included; outline and fill as 0x00BBGGRR.
void riquadro(QPainter& p, int x1, int y1, int x2, int y2, uint32_t bordo, uint32_t riempimento);
/// Polygon through the four corners, outlined and filled in one colour.
void poligono(QPainter& p, const std::array<QPoint, 4>& spigoli, uint32_t colore);
/// One-pixel line from (x1, y1) to (x2, y2), both ends painted.
void linea(QPainter& p, int x1, int y1, int x2, int y2, uint32_t colore);
/// UTF-8 text with its top-left corner at (x, y); a size below 1 point is drawn at 1 point.
void testo(QPainter& p, int x, int y, const std::string& text, int punti, uint32_t colore);
/// The width in pixels that testo() gives `text` at `punti` points.
int larghezzaTesto(const std::string& text, int punti);
/// The height in pixels of a line of testo() at `punti` points.
int altezzaTesto(int punti);

} // namespace Pittura

/// Writes an image as PNG, replacing the file through a temporary beside it. An image that
/// was never drawn is written at `vuota` size, transparent (the legends are 100 x 100 before
/// anything is drawn on them); with no such size it is an IoError, as is a failed write.
void salvaPng(const QImage& image, const std::string& path, QSize vuota = QSize());
