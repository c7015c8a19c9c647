#pragma once

#include "model/ProiezioniVeicolo.h"
#include "model/Impostazioni.h"
#include "model/Istanti.h"
#include "model/Rete.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <vector>

/// A collision of the analysis shown on the replay: where it happens and its energy [J].
/// Impatto is true at the collision's own instant, false while the driver is looking away.
struct MarcatoreCollisione {
    PuntoF Punto;
    double Energia = 0;
    bool Impatto = false;
};

/// Everything one replay frame shows. The instants and the network are read, never copied.
struct ScenaAnimazione {
    const ListeIstanti* Istanti = nullptr;
    const ::Rete* Rete = nullptr;
    /// The instant shown (index into Istanti).
    int Istante = 0;
    /// The selected vehicle: an entry of the instant shown, or -1.
    int Selezionato = -1;
    /// The selected vehicle's look-away projections from the instant shown, or null.
    const ProiezioniVeicolo* Proiezioni = nullptr;
    std::vector<MarcatoreCollisione> Marcatori;
    ClassiEnergia Classi;
    /// The source's own vehicle ids (SUMO), entry k naming Identificativo k + 1, shown instead
    /// of the keys; null when the keys are the ids.
    const std::vector<std::string>* NomiVeicoli = nullptr;
};

/// Upper bounds [km/h] of the speed classes of the footprints; the last class is open.
inline constexpr double SoglieVelocita[] = {5, 20, 35, 50, 70, 90, 110};
/// Fill colour of a footprint at a speed [km/h].
QColor coloreVelocita(double kmh);

/// Number of vehicles of an instant (placeholders of empty instants left out).
int veicoliPresenti(const ListaIstante& lista);

/// The entry of the instant whose footprint holds the point [m], the topmost (last drawn)
/// one when several do; -1 when none.
int voceNelPunto(const ListaIstante& lista, double x, double y);

/// The box [m] of the network and of the dataset's extents: what a frame shows by default.
QRectF estensioneScena(const ::Rete& rete, double estensioneX, double estensioneY);

/// The transform from metres to the pixels of an area of `dimensione` that shows `vista`
/// whole, centred, with the same scale on both axes (Y grows downwards in both).
QTransform trasformazioneVista(const QRectF& vista, QSize dimensione);

/// Draws the scene in metres on a painter whose transform maps metres to pixels: links and
/// obstacles, the footprints by speed with the front edge marked, the collision markers,
/// and the selected vehicle with its projections step by step, the first hit of each
/// direction marked and what it hits highlighted. Lines keep their pixel width at any zoom.
void disegnaScena(QPainter& painter, const ScenaAnimazione& scena);

/// Draws the time, the number of vehicles and the legends (speed classes; the directions
/// when projections are shown; the energy classes when there are markers) in pixels, over
/// an area of `dimensione`.
void disegnaSovrapposizione(QPainter& painter, QSize dimensione, const ScenaAnimazione& scena);

/// One replay frame as a picture: white background, the scene showing `vista` [m], then the
/// overlay. The window's "Save frame" and the command line's frames are this picture.
QImage disegnaFotogramma(const ScenaAnimazione& scena, QSize dimensione, const QRectF& vista);
