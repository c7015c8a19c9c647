#pragma once

#include <QWidget>

class TMenuGEN;

/// Aree di collisione window.
class TAreeDiCollisione : public QWidget {
    Q_OBJECT
public:
    explicit TAreeDiCollisione(TMenuGEN* mainWindow, QWidget* parent = nullptr);

private:
    [[maybe_unused]] TMenuGEN* mMain;
};
