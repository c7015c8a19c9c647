#pragma once

#include <QWidget>

class TMenuGEN;

/// Zone settings window.
class TDettaglioAree_Proprieta : public QWidget {
    Q_OBJECT
public:
    explicit TDettaglioAree_Proprieta(TMenuGEN* mainWindow, QWidget* parent = nullptr);

private:
    [[maybe_unused]] TMenuGEN* mMain;
};
