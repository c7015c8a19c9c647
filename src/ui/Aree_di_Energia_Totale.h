#pragma once

#include "ui/FinestraAree.h"

class TMenuGEN;

/// "Aree di energia": the total-energy maps of the dangerous-areas grid.
class TAreeDiEnergiaTotale : public FinestraAree {
    Q_OBJECT
public:
    explicit TAreeDiEnergiaTotale(TMenuGEN* mainWindow, QWidget* parent = nullptr);

protected:
    ImmaginiAree& immagini(Sessione& s) const override;
    bool salvaImmagini(Sessione& s) override;
    bool salvaMatrici(Sessione& s) override;
};
