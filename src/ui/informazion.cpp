#include "ui/informazion.h"

Tinformazioni::Tinformazioni(TMenuGEN* mainWindow, QWidget* parent) : QWidget(parent, Qt::Window), mMain(mainWindow)
{
    setObjectName("Tinformazioni");
    setWindowTitle("");
    resize(770, 380);
}
