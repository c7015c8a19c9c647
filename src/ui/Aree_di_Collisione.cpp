#include "ui/Aree_di_Collisione.h"

#include "analyses/SalvaAree.h"

TAreeDiCollisione::TAreeDiCollisione(TMenuGEN* /*mainWindow*/, QWidget* parent)
    : FinestraAree("TAreeDiCollisione", "Aree di collisione", 587, "Salva immagini", "Salva tabelle", parent)
{
}

ImmaginiAree& TAreeDiCollisione::immagini(Sessione& s) const { return s.AreeCollisioni; }
bool TAreeDiCollisione::salvaImmagini(Sessione& s) { return SalvaImmaginiCollisioni(s, ""); }
bool TAreeDiCollisione::salvaMatrici(Sessione& s) { return SalvaMatriciCollisioni(s, ""); }
