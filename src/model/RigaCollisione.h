#pragma once

#include "model/Veicolo.h"

#include <array>
#include <string>

/// What one direction of a row records about its hit on another vehicle.
struct UrtoRiga {
    bool Trovato = false;
    double Tempo = 0;          // s, time of the collision
    std::string ChiaveAltro;   // key text of the collided vehicle
    double VelocitaAltro = 0;  // km/h
    double AngoloAltro = 0;    // degrees, normalised
    double AngoloE = 0;        // degrees between the two headings
    double Energia = 0;        // J
    double Durata = 0;         // s of distraction before the impact
    double Gravita = 0;        // J/s
    double PesoAltro = 0;      // kg
    double Ee = 0;             // J absorbed by the examined vehicle
    double Ec = 0;             // J absorbed by the collided vehicle
    PuntoF Punto{};            // m, the collision point in the drawing frame
};

/// One row of the individual collisions table, as numbers: the examined vehicle at the
/// instant before its projection and its vehicle hits per direction (FR, SX, DX). Every hit
/// is recorded, also those under the minimum energy.
struct RigaCollisione {
    double Istante = 0;        // s
    std::string Chiave;        // key text of the examined vehicle
    double Velocita = 0;       // km/h
    double Angolo = 0;         // degrees, normalised
    double Peso = 0;           // kg
    std::array<UrtoRiga, 3> Urti;
};
