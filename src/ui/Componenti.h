#pragma once

// Small pieces that several windows build the same way.

#include "base/NumberFormat.h"

#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

inline QPushButton* bottone(QWidget* parent, const char* nome, const char* testo)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(nome);
    return b;
}

/// The pointer's whole-pixel position inside the widget that received the event.
inline QPoint posizioneIntera(const QMouseEvent* evento)
{
    return {static_cast<int>(std::floor(evento->position().x())), static_cast<int>(std::floor(evento->position().y()))};
}

/// Legend dragging: with the left button held, the legend's centre jumps under the pointer
/// (x, y relative to the legend), halves rounded to even.
inline void trascinaLegenda(QWidget* legenda, Qt::MouseButtons buttons, int x, int y)
{
    if (!(buttons & Qt::LeftButton))
        return;
    const int left = NumberFormat::rnd((x + legenda->x()) - legenda->width() * 0.5);
    const int top = NumberFormat::rnd((y + legenda->y()) - legenda->height() * 0.5);
    legenda->move(left, top);
}
