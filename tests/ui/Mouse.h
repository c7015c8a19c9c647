#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

/// A mouse move over `w` at `pos` (widget coordinates) with the given buttons held.
inline void muoviMouse(QWidget* w, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
