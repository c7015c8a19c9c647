#include "ui/Animazion.h"
#include "ui/Aree_di_Collisione.h"
#include "ui/Aree_di_Energia_Totale.h"
#include "ui/Dettaglio_Aree.h"
#include "ui/Dettaglio_Aree_Proprieta.h"
#include "ui/Frequenz.h"
#include "ui/MenuGE.h"
#include "ui/Scala_Legenda.h"
#include "ui/informazion.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Windows follow the screen's scale factor, fractional ones included.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lantern Pilot");
    // The recent files and the last folders are kept under this name (QSettings).
    QApplication::setOrganizationName("Lantern Pilot");

    // Created in this order; the main window shows the information window while it is built.
    TMenuGEN menuGEN;
    Tinformazioni informazioni(&menuGEN);
    TAnimazione animazione(&menuGEN);
    TFrequenze frequenze(&menuGEN);
    TScalaLegenda scalaLegenda(&menuGEN);
    TAreeDiCollisione areeDiCollisione(&menuGEN);
    TAreeDiEnergiaTotale areeDiEnergiaTotale(&menuGEN);
    TDettaglioAree dettaglioAree(&menuGEN);
    TDettaglioAree_Proprieta dettaglioAreeProprieta(&menuGEN);

    const FinestreSecondarie finestre{&informazioni, &animazione, &frequenze, &scalaLegenda,
                                      &areeDiCollisione, &areeDiEnergiaTotale, &dettaglioAree,
                                      &dettaglioAreeProprieta};
    // The program ends when the main window closes, whatever else is open.
    for (QWidget* w : std::initializer_list<QWidget*>{&informazioni, &animazione, &frequenze, &scalaLegenda,
                                                      &areeDiCollisione, &areeDiEnergiaTotale, &dettaglioAree,
                                                      &dettaglioAreeProprieta})
        w->setAttribute(Qt::WA_QuitOnClose, false);
    menuGEN.impostaFinestre(finestre);

    menuGEN.show();
    return app.exec();
}
