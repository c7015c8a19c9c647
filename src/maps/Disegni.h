#pragma once

#include <QImage>

/// The off-screen bitmaps of the main window that the core draws on.
struct Disegni {
    QImage Disegno_IMG;            // collision drawing, coloured by energy class
    QImage Mappa_IMG;              // background under Disegno_IMG, never drawn on
    QImage Sbandamenti_IMG;        // drift-type drawing
    QImage LegendaCollisioni_IMG;  // energy legend, 100 x 100
    QImage LegendaTipi_IMG;        // distraction-types legend, 100 x 100

    /// Size a legend is saved at before anything was drawn on it (transparent).
    static inline const QSize DimensioneLegendaVuota{100, 100};
};
