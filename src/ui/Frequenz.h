#pragma once

#include <QWidget>

class TMenuGEN;

/// Frequency window.
class TFrequenze : public QWidget {
    Q_OBJECT
public:
    explicit TFrequenze(TMenuGEN* mainWindow, QWidget* parent = nullptr);

private:
    [[maybe_unused]] TMenuGEN* mMain;
};
