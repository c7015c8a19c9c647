#pragma once

#include "analyses/SoglieLegenda.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class Dialoghi;
class TMenuGEN;
struct Sessione;

/// Legend scale dialog: shows the nine energy thresholds and replaces them.
class TScalaLegenda : public QDialog {
    Q_OBJECT
public:
    explicit TScalaLegenda(TMenuGEN* mainWindow, QWidget* parent = nullptr);

    void setSessione(Sessione* sessione) { mSessione = sessione; }
    /// Message boxes of the buttons (the toolkit's own until another is given).
    void setDialoghi(Dialoghi& dialoghi) { mDialoghi = &dialoghi; }
    /// Fills the list from SoglieEnergia.
    void riempi();
    /// "Change scale legend": fills the list, then shows the dialog modally.
    int apri();

    QTableWidget* Soglie_TAB;
    QPushButton* ImpostaSoglie_BTN;
    QPushButton* ValoriStandard_BTN;
    QPushButton* UniformaSoglie_BTN;

public slots:
    void ImpostaSoglie_BTNClick();
    void ValoriStandard_BTNClick();
    void UniformaSoglie_BTNClick();

private:
    void mostraCelle(const CelleSoglie& celle);

    Sessione* mSessione = nullptr;
    Dialoghi* mDialoghi;
};
