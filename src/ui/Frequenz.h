#pragma once

#include "analyses/Frequenze.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QChart;
class QChartView;
class QLabel;
class QLineEdit;
class QLineSeries;
class QMenu;
class QPushButton;
class QTableWidget;
class QValueAxis;
class Dialoghi;
class TMenuGEN;
struct Sessione;

/// Frequency window: opens an occurrence table, charts it, groups it into classes by the
/// thresholds of Soglie_TAB and draws the pyramid of the classes' shares.
class TFrequenze : public QWidget {
    Q_OBJECT
public:
    explicit TFrequenze(TMenuGEN* mainWindow, QWidget* parent = nullptr);

    /// The main window's state: its save dialog and message boxes are used here.
    void setSessione(Sessione* sessione) { mSessione = sessione; }
    /// The open dialog and the message boxes (the toolkit's own until another is given).
    void setDialoghi(Dialoghi& dialoghi) { mDialoghi = &dialoghi; }
    /// What "Open frequencies dataset" does once a file is chosen.
    void apriFile(const QString& path);
    const StatoFrequenze& stato() const { return mStato; }

    QPushButton* Apri_BTN;
    QPushButton* Analisi_BTN;
    QPushButton* SoglieUniformi_BTN;
    QPushButton* SoglieBase_BNT;
    QPushButton* Aggiungi_BTN;
    QPushButton* EliminaRiga_BTN;
    QPushButton* Pulisci_BTN;
    QPushButton* Copia_BTN;
    QLineEdit* Min_TXT;
    QLineEdit* Max_TXT;
    QTableWidget* Soglie_TAB;
    QLabel* Piramide_IMG;
    QChartView* Grafico;
    QLineSeries* LineaGRF;
    QMenu* Salva_MEN;
    /// What the last save wrote, and where.
    QLabel* Stato_LBL;

public slots:
    void Apri_BTNClick();
    void Analisi_BTNClick();
    void SoglieUniformi_BTNClick();
    void SoglieBase_BNTClick();
    void Aggiungi_BTNClick();
    void EliminaRiga_BTNClick();
    void Pulisci_BTNClick();
    void Copia_BTNClick();
    void Salva_Grafici_MEMClick();
    void Salva_Tabella_MEMClick();
    void Salva_Tutto_MEMClick();

private:
    void leggiCampi();
    // Opening a frequencies dataset switches the session and the window to the comma format.
    void usaVirgola();
    void mostraStato();
    void riempiGrafico();
    void esegui(const std::function<void()>& comando);
    std::optional<std::string> chiediFile(const std::string& estensione, const std::string& filtro,
                                          const std::string& nome);
    void mostraSalvati(const std::vector<std::string>& file);

    Sessione* mSessione = nullptr;
    Dialoghi* mDialoghi;
    StatoFrequenze mStato;
    QValueAxis* mAsseX;
    QValueAxis* mAsseY;
};
