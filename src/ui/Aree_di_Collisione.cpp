#include "ui/Aree_di_Collisione.h"

TAreeDiCollisione::TAreeDiCollisione(TMenuGEN* mainWindow, QWidget* parent) : QWidget(parent, Qt::Window), mMain(mainWindow)
{
    setObjectName("TAreeDiCollisione");
    setWindowTitle("Aree di collisione");
    resize(980, 587);
}
