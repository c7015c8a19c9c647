#include "ui/Scala_Legenda.h"

TScalaLegenda::TScalaLegenda(TMenuGEN* mainWindow, QWidget* parent) : QWidget(parent, Qt::Window), mMain(mainWindow)
{
    setObjectName("TScalaLegenda");
    setWindowTitle("Legend scale");
    resize(300, 400);
}
