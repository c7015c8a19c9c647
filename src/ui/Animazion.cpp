#include "ui/Animazion.h"

#include <QLabel>
#include <QVBoxLayout>

TAnimazione::TAnimazione(TMenuGEN* /*mainWindow*/, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("TAnimazione");
    setWindowTitle("Animazione");
    auto* testo = new QLabel("Modulo non presente", this);
    testo->setObjectName("Messaggio_LAB");
    QFont f = testo->font();
    f.setPixelSize(24);
    testo->setFont(f);
    QPalette pal = testo->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    testo->setPalette(pal);
    testo->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(testo);
    resize(300, 120);
}
