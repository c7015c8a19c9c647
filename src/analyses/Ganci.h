#pragma once

#include "analyses/Sessione.h"

#include <string>

/// What the analysis commands ask of the occurrence tables and of the two area windows.

/// Computes and saves the occurrence tables of the pooled lists into the "Tabelle" folder.
void salvaOccorrenze(Sessione& s);
/// SalvaImmagini then SalvaMatrici of the total-energy area window, then of the
/// collision-count area window, under a dataset name (empty in a pooled analysis).
void salvaAreeImmaginiEMatrici(Sessione& s, const std::string& nomeDataset);
