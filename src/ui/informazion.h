#pragma once

#include <QWidget>

class TMenuGEN;

///  window.
class Tinformazioni : public QWidget {
    Q_OBJECT
public:
    explicit Tinformazioni(TMenuGEN* mainWindow, QWidget* parent = nullptr);

private:
    [[maybe_unused]] TMenuGEN* mMain;
};
