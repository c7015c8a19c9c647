#include "analyses/Ganci.h"

#include "analyses/Occorrenze.h"
#include "analyses/SalvaAree.h"

void salvaOccorrenze(Sessione& s) { calcolaOccorrenze(s); }

void salvaAreeImmaginiEMatrici(Sessione& s, const std::string& nomeDataset)
{
    SalvaImmaginiEnergia(s, nomeDataset);
    SalvaMatriciEnergia(s, nomeDataset);
    SalvaImmaginiCollisioni(s, nomeDataset);
    SalvaMatriciCollisioni(s, nomeDataset);
}
