#pragma once

#include "model/Veicolo.h"

#include <cstdint>

/// What the analysis run asks to be drawn. The engine does not paint: the commands give it
/// an implementation that draws on the session's images (maps layer).
class OsservatoreRun {
public:
    virtual ~OsservatoreRun() = default;
    /// Network on Disegno_IMG and Sbandamenti_IMG (at the run's reset).
    virtual void disegnaRete() {}
    /// A dot at a point in metres on the drift drawing / on the collision drawing.
    virtual void puntoSbandamento(PuntoF punto, uint32_t colore) { (void)punto; (void)colore; }
    virtual void puntoEnergia(PuntoF punto, uint32_t colore) { (void)punto; (void)colore; }
    /// The area windows' maps and the two legends, after the summary.
    virtual void aggiornaAreeEnergia() {}
    virtual void aggiornaAreeCollisioni() {}
    virtual void aggiornaLegendaTipi() {}
    virtual void aggiornaLegendaEnergia() {}
};
