#pragma once

#include "model/Rete.h"
#include "model/Veicolo.h"

/// The physical values of one vehicle-vehicle collision (perfectly plastic impact).
struct ImpattoVeicoli {
    double AngoloE = 0;   // degrees between the two headings, 0 to 360 (not folded)
    double Energia = 0;   // J
    double Durata = 0;    // s, distraction before the impact
    double Gravita = 0;   // J/s, 0 when the duration is not positive
    PuntoF U1, U2, Uc;    // velocity vectors [m/s], single precision
    double Ee = 0;        // J absorbed by the examined vehicle
    double Ec = 0;        // J absorbed by the collided vehicle
    double DeltaV = 0;    // km/h, speed change for the probabilities
};

/// The values of one collision with an obstacle.
struct ImpattoOstacolo {
    double AngoloE = 0;   // degrees
    double Energia = 0;   // J
    double Durata = 0;    // s
    double DeltaV = 0;    // km/h
};

/// prev: the examined vehicle at instant i-1; other: the collided vehicle at the collision
/// instant; deriva: 0, -Angolo or +Angolo [degrees]; t0: time of instant i-1; tc: collision
/// time [s]. Masses summing to 0 give zero energies; a radicand that rounding makes negative
/// gives a zero relative speed.
ImpattoVeicoli calcolaImpattoVeicoli(const Veicolo& prev, const Veicolo& other, double deriva, double t0,
                                     double tc);

/// The same for an obstacle: "elastico" (exact text) absorbs only the motion across it, any
/// other kind stops the vehicle.
ImpattoOstacolo calcolaImpattoOstacolo(const Veicolo& prev, const Ostacolo& ostacolo, double deriva, double t0,
                                       double tc);
