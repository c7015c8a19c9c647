#pragma once

#include <QMainWindow>

/// The main window.
class TMenuGEN : public QMainWindow {
    Q_OBJECT
public:
    explicit TMenuGEN(QWidget* parent = nullptr);
};
