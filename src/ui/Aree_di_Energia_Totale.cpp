#include "ui/Aree_di_Energia_Totale.h"

TAreeDiEnergiaTotale::TAreeDiEnergiaTotale(TMenuGEN* mainWindow, QWidget* parent) : QWidget(parent, Qt::Window), mMain(mainWindow)
{
    setObjectName("TAreeDiEnergiaTotale");
    setWindowTitle("Aree di energia");
    resize(980, 587);
}
