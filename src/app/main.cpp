#include "ui/MenuGE.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TMenuGEN window;
    window.show();
    return app.exec();
}
