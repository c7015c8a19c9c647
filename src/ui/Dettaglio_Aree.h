#pragma once

#include <QWidget>

class TMenuGEN;

/// Aree di dettaglio window.
class TDettaglioAree : public QWidget {
    Q_OBJECT
public:
    explicit TDettaglioAree(TMenuGEN* mainWindow, QWidget* parent = nullptr);

private:
    [[maybe_unused]] TMenuGEN* mMain;
};
