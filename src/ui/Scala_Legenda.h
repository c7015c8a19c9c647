#pragma once

#include <QWidget>

class TMenuGEN;

/// Legend scale window.
class TScalaLegenda : public QWidget {
    Q_OBJECT
public:
    explicit TScalaLegenda(TMenuGEN* mainWindow, QWidget* parent = nullptr);

private:
    [[maybe_unused]] TMenuGEN* mMain;
};
