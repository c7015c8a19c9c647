#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class Dialoghi;
class TMenuGEN;
struct Sessione;

/// "Zone settings": name and rectangle (metres) of one zone of the session's list.
class TDettaglioAree_Proprieta : public QWidget {
    Q_OBJECT
public:
    explicit TDettaglioAree_Proprieta(TMenuGEN* mainWindow, QWidget* parent = nullptr);

    void setSessione(Sessione* sessione) { mSessione = sessione; }
    /// "Set dimension": fills the fields from zone `indice` and shows the dialog modally.
    void apri(int indice);

    /// Position in the zone list of the zone being edited.
    int IndiceZona = -1;
    /// Message boxes of the errors (the toolkit's own until another is given).
    void setDialoghi(Dialoghi& dialoghi) { mDialoghi = &dialoghi; }

public slots:
    void Conferma_BTNClick();
    void Annulla_BTNClick();

signals:
    /// The zone at `indice` got new values from "Save".
    void zonaModificata(int indice);

private:
    [[maybe_unused]] TMenuGEN* mMain;
    Sessione* mSessione = nullptr;
    Dialoghi* mDialoghi;
    QLineEdit* mNome;
    QLineEdit* mX;
    QLineEdit* mY;
    QLineEdit* mLarghezza;
    QLineEdit* mAltezza;
};
