#pragma once

#include "ui/FinestraAree.h"

class TMenuGEN;

/// "Aree di collisione": the collision-count maps of the dangerous-areas grid.
class TAreeDiCollisione : public FinestraAree {
    Q_OBJECT
public:
    explicit TAreeDiCollisione(TMenuGEN* mainWindow, QWidget* parent = nullptr);

protected:
    ImmaginiAree& immagini(Sessione& s) const override;
    bool salvaImmagini(Sessione& s) override;
    bool salvaMatrici(Sessione& s) override;
};
