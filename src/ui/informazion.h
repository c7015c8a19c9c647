#pragma once

#include <QWidget>

class TMenuGEN;

/// The information window: product name and version over a picture, borderless, centred.
class Tinformazioni : public QWidget {
    Q_OBJECT
public:
    explicit Tinformazioni(TMenuGEN* mainWindow, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
