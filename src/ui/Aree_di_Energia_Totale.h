#pragma once

#include <QWidget>

class TMenuGEN;

/// Aree di energia window.
class TAreeDiEnergiaTotale : public QWidget {
    Q_OBJECT
public:
    explicit TAreeDiEnergiaTotale(TMenuGEN* mainWindow, QWidget* parent = nullptr);

private:
    [[maybe_unused]] TMenuGEN* mMain;
};
