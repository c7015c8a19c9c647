#pragma once

#include <QWidget>

class TMenuGEN;

/// Animazione window.
class TAnimazione : public QWidget {
    Q_OBJECT
public:
    explicit TAnimazione(TMenuGEN* mainWindow, QWidget* parent = nullptr);

private:
    [[maybe_unused]] TMenuGEN* mMain;
};
