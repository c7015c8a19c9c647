#pragma once

#include "ui/Dialoghi.h"

#include <functional>

/// How a window reports a command that failed.
struct Avviso {
    QWidget* Genitore = nullptr;
    QString Titolo;
    QMessageBox::Icon Icona = QMessageBox::Warning;
};

/// Runs a window's command: the one place the windows catch what the core throws. A
/// std::exception ends the command and its what() is shown in a message box; `poi`, when
/// given, runs first in either case, so the window shows what the command changed before
/// the reason it stopped. Returns whether the command ended without an error.
bool eseguiConAvviso(Dialoghi& dialoghi, const Avviso& avviso, const std::function<void()>& comando,
                     const std::function<void()>& poi = {});
