#pragma once

#include "analyses/Sessione.h"

#include <string>

/// One line on what is loaded, for the status bar after a load: the dataset's name, its
/// instants, vehicles and time step, and the network's obstacles and links.
std::string riassuntoCaricamento(const Sessione& s);
