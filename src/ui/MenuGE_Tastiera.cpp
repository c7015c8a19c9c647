// The main window's keyboard: shortcuts, menu mnemonics, the Quit item.
#include "ui/MenuGE.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Shortcuts stay off the keys a focused text field takes for itself (Ctrl+U clears it on X11).
// The letter after '&' is the item's mnemonic; each is unique within its menu.
struct Tasto {
    const char* nome;
    const char* testo;
    QKeySequence sequenza;
};

} // namespace

void TMenuGEN::impostaTastiera()
{
    const Tasto menu[] = {
        {"Main_MEN", "&Main", {}},
        {"Opzioni_MEN", "&Option", {}},
        {"Analisi_MEN", "&Analysis", {}},
        {"Risultati_MEN", "&Results", {}},
        {"Aiuto_MEN", "&Help", {}},
    };
    for (const Tasto& t : menu)
        if (auto* m = findChild<QMenu*>(t.nome)) m->setTitle(QString::fromUtf8(t.testo));

    const Tasto voci[] = {
        {"CaricaTraiettorie_KESTREL_MEN", "Open &KESTREL trajectories", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"CaricaTraiettorie_SSAM_MEN", "Open &SSAM trajectories", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {"CaricaTraiettorie_TRJ_MEN", "Open SSAM &binary trajectories", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O)},
        {"Carica_Ostacoli_MEN", "Open KESTREL &network", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"CaricaTraiettorie_SUMO_MEN", "Open SUMO &FCD trajectories", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
        {"Carica_Rete_SUMO_MEN", "Open SUMO n&etwork", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
        {"CaricaTraiettorie_Simulatore_MEN", "Open si&mulator trajectories...",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)},
        {"CambiaScalaLegenda_MEN", "&Change scale legend", {}},
        {"Analisi_multipla_MEN", "&Multiple dataset analysis", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
        {"Analisi_singola_MEN", "&Single dataset analysis", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"ConfrontaDesign_MEN", "&Compare designs…", {}},
        {"MenuItem1", "Collision &animation", {}},
        {"Frequenze_MEN", "&Frequency analysis", {}},
        {"Dettaglio_Aree_MEN", "&Details areas", {}},
        {"SalvaImmagini_MEN", "Save &images", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"SalvaRisultati_MEN", "&Save results", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"SalvaTabellaCollisioniSingole_MEN", "Save individual collisions &table", {}},
        {"Mostra_Aree_Numero_Collisioni_MEN", "Dangerous areas (&Number collisions)", {}},
        {"Mostra_Aree_Energia_Totale_MEN", "Dangerous areas (Total &energy)", {}},
        {"EsportaGis_MEN", "Export to &GIS…", {}},
        {"Informazioni_MEN", "&Information", {}},
        {"SignificatoRisultati_MEN", "&Meaning results", QKeySequence(Qt::Key_F1)},
        {"VideoGuida_MEN", "&Tutorial", {}},
    };
    for (const Tasto& t : voci) {
        QAction* azione = findChild<QAction*>(t.nome);
        if (!azione) continue;
        azione->setText(QString::fromUtf8(t.testo));
        azione->setShortcut(t.sequenza);
        // The analyses may run while a drawing or the table has the focus.
        azione->setShortcutContext(Qt::WindowShortcut);
    }

    if (auto* main = findChild<QMenu*>("Main_MEN")) {
        main->addSeparator();
        QAction* esci = main->addAction("&Quit");
        esci->setObjectName("Esci_MEN");
        esci->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        esci->setMenuRole(QAction::QuitRole);
        connect(esci, &QAction::triggered, this, &QWidget::close);
    }
}
