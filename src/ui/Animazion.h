#pragma once

#include <QWidget>

class TMenuGEN;

/// The collision animation window: the module is not part of this product yet.
class TAnimazione : public QWidget {
    Q_OBJECT
public:
    explicit TAnimazione(TMenuGEN* mainWindow, QWidget* parent = nullptr);
};
