#pragma once

#include "model/Veicolo.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

/// What one direction of a row records about its hit on another vehicle.
struct UrtoRiga {
    bool Trovato = false;
    double Tempo = 0;          // s, time of the collision
    std::string ChiaveAltro;   // the collided vehicle as RigaCollisione::Chiave names it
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
    // Not in the table; kept for the GIS export. The probabilities are 0 for a hit under the
    // minimum energy, which is not counted.
    double DeltaV = 0;         // km/h
    float MortiSenzaCinture = 0, MortiConCinture = 0;
    float FeritiSenzaCinture = 0, FeritiConCinture = 0;
};

/// One row of the individual collisions table, as numbers: the examined vehicle at the
/// instant before its projection and its vehicle hits per direction (FR, SX, DX). Every hit
/// is recorded, also those under the minimum energy.
struct RigaCollisione {
    double Istante = 0;        // s
    // The examined vehicle: its key text, or the source's own id where the dataset keeps one
    // (SUMO: StatoDataset::NomiVeicoli), which is what a user reads; chiaveDaNome gives the key.
    std::string Chiave;
    double Velocita = 0;       // km/h
    double Angolo = 0;         // degrees, normalised
    double Peso = 0;           // kg
    std::array<UrtoRiga, 3> Urti;
};

/// A run's collision rows, recorded one by one in a number known only at the end: a deque never
/// moves what it holds, so a long run writes each row once, where a vector's growth would copy
/// them all again and for a moment hold them twice.
using RigheCollisione = std::deque<RigaCollisione>;

/// One hit of an examined vehicle on an obstacle, in direction Direzione (0 FR, 1 SX, 2 DX).
/// Every hit is recorded, also those under the minimum energy (Contato false).
struct UrtoOstacoloRiga {
    double Istante = 0;        // s, the instant before the projection
    std::string Chiave;        // the examined vehicle as RigaCollisione::Chiave names it
    double Velocita = 0;       // km/h
    double Angolo = 0;         // degrees, normalised
    int Direzione = 0;
    int Ostacolo = 0;          // position among the network's obstacles
    std::string TipoOstacolo;
    double Tempo = 0;          // s, time of the collision
    double AngoloE = 0;        // degrees
    double Energia = 0;        // J
    double Durata = 0;         // s of distraction before the impact
    double DeltaV = 0;         // km/h
    bool Contato = false;
    float MortiSenzaCinture = 0, MortiConCinture = 0;
    float FeritiSenzaCinture = 0, FeritiConCinture = 0;
    PuntoF Punto{};            // m, drawing frame
};

/// The collisions one dataset's run recorded: vehicle rows (as the table holds them) and
/// obstacle hits, with the dataset's name.
struct CollisioniDataset {
    std::string NomeDataset;
    /// Shared with the collision table when it is shown: the rows are never copied.
    std::shared_ptr<const RigheCollisione> Righe;
    std::vector<UrtoOstacoloRiga> Ostacoli;
};
