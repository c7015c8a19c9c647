#include "ui/Frequenz.h"

TFrequenze::TFrequenze(TMenuGEN* mainWindow, QWidget* parent) : QWidget(parent, Qt::Window), mMain(mainWindow)
{
    setObjectName("TFrequenze");
    setWindowTitle("Frequency");
    resize(900, 600);
}
