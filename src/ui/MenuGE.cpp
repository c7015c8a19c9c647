#include "ui/MenuGE.h"

TMenuGEN::TMenuGEN(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("MenuGEN");
    setWindowTitle("Driving distraction analysis");
    resize(1138, 595);
}
