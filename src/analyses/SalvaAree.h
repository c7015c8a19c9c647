#pragma once

#include "analyses/Sessione.h"

#include <string>

/// Drawing and saving of the two area windows' maps, on the session's images and grid.
/// The analysis commands and the windows' pop-up menus call these.

/// DisegnaMappeAree over the counts (GrigliaNumero) into Sessione::AreeCollisioni, and over
/// the energies (GrigliaEnergia) into Sessione::AreeEnergia. Nothing is drawn before the
/// grid exists. Throws ConversionError for a scale text that is not a number (network only).
void DisegnaAreeCollisioni(Sessione& s);
void DisegnaAreeEnergia(Sessione& s);

/// The six PNG images of a window (maps, then legends) into cartellaTabelle(nome), created
/// when missing. Before any drawing nothing is written: the user is told that there is
/// nothing to save yet and the result is false. Throws IoError when a write fails.
bool SalvaImmaginiCollisioni(Sessione& s, const std::string& nome);
bool SalvaImmaginiEnergia(Sessione& s, const std::string& nome);

/// The three matrix files of a window; the energy window then writes its six further
/// per-cell files. Before any analysis nothing is written, as for the images.
bool SalvaMatriciCollisioni(Sessione& s, const std::string& nome);
bool SalvaMatriciEnergia(Sessione& s, const std::string& nome);

/// Told to the user when a save comes before the first analysis.
extern const char* const NienteDaSalvare;
