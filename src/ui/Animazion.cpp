#include "ui/Animazion.h"

TAnimazione::TAnimazione(TMenuGEN* mainWindow, QWidget* parent) : QWidget(parent, Qt::Window), mMain(mainWindow)
{
    setObjectName("TAnimazione");
    setWindowTitle("Animazione");
    resize(300, 120);
}
