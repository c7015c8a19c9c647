#include "ui/Aree_di_Energia_Totale.h"

#include "analyses/SalvaAree.h"

TAreeDiEnergiaTotale::TAreeDiEnergiaTotale(TMenuGEN* /*mainWindow*/, QWidget* parent)
    : FinestraAree("TAreeDiEnergiaTotale", "Aree di energia", 590, "Salva Immagini", "Salva Tabelle", parent)
{
}

ImmaginiAree& TAreeDiEnergiaTotale::immagini(Sessione& s) const { return s.AreeEnergia; }
bool TAreeDiEnergiaTotale::salvaImmagini(Sessione& s) { return SalvaImmaginiEnergia(s, ""); }
bool TAreeDiEnergiaTotale::salvaMatrici(Sessione& s) { return SalvaMatriciEnergia(s, ""); }
