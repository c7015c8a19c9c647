#include "ui/Dettaglio_Aree_Proprieta.h"

TDettaglioAree_Proprieta::TDettaglioAree_Proprieta(TMenuGEN* mainWindow, QWidget* parent) : QWidget(parent, Qt::Window), mMain(mainWindow)
{
    setObjectName("TDettaglioAree_Proprieta");
    setWindowTitle("Zone settings");
    resize(300, 250);
}
