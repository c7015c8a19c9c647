#pragma once

#include "model/Veicolo.h"

#include <cstdint>

/// A counted collision as the run places it on the dangerous-areas grid: kind 0 to 3 (FR,
/// SX, DX, obstacle), energy [J], speed change [km/h], death and injury probabilities with
/// seatbelt.
struct CollisioneGriglia {
    PuntoF Punto{};
    double Energia = 0;
    int32_t Tipo = 0;
    double DeltaV = 0;
    float Morti = 0;
    float Feriti = 0;
};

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
    /// A collision about to be placed on the grid, in the order the run places them.
    virtual void collisioneSullaGriglia(const CollisioneGriglia& collisione) { (void)collisione; }
    /// The area windows' maps and the two legends, after the summary.
    virtual void aggiornaAreeEnergia() {}
    virtual void aggiornaAreeCollisioni() {}
    virtual void aggiornaLegendaTipi() {}
    virtual void aggiornaLegendaEnergia() {}
};
