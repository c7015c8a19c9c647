#include "ui/Dettaglio_Aree.h"

TDettaglioAree::TDettaglioAree(TMenuGEN* mainWindow, QWidget* parent) : QWidget(parent, Qt::Window), mMain(mainWindow)
{
    setObjectName("TDettaglioAree");
    setWindowTitle("Aree di dettaglio");
    resize(900, 600);
}
