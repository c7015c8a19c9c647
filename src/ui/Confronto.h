#pragma once

#include "analyses/ConfrontoDesign.h"
#include "model/Interazione.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Dialoghi;
class QBoxPlotSeries;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

/// "Compare designs": two folders of replications with their networks, the run over both
/// (stoppable), the statistics of design B against design A, a box plot of the chosen metric
/// and "Save report" (the comparison files, box plots and PDF into a folder).
class TConfronto : public QWidget, public Interazione {
    Q_OBJECT
public:
    explicit TConfronto(QWidget* parent = nullptr);
    ~TConfronto() override;

    /// The main window's session: its settings fields and legend thresholds are used at Run.
    void setSessione(const Sessione* principale) { mPrincipale = principale; }
    /// The last comparison, when one ran to its end.
    const std::optional<RisultatoConfronto>& risultato() const { return mRisultato; }
    /// The network dialogs and the message boxes.
    void setDialoghi(Dialoghi& dialoghi) { mDialoghi = &dialoghi; }
    /// The folder dialog (the shared dialog interface has none): title and starting folder in,
    /// the chosen folder out, empty when cancelled. Tests replace it.
    std::function<QString(const QString& titolo, const QString& iniziale)> sceltaCartella;

    QLineEdit* CartellaA_TXT;
    QLineEdit* ReteA_TXT;
    QLineEdit* CartellaB_TXT;
    QLineEdit* ReteB_TXT;
    QPushButton* SfogliaA_BTN;
    QPushButton* SfogliaReteA_BTN;
    QPushButton* SfogliaB_BTN;
    QPushButton* SfogliaReteB_BTN;
    QComboBox* Tipo_LST;
    QPushButton* Esegui_BTN;
    QPushButton* Ferma_BTN;
    QPushButton* SalvaReport_BTN;
    QProgressBar* Avanzamento_PB;
    QLabel* Stato_LBL;
    QTableWidget* Statistiche_TAB;
    QComboBox* Metrica_LST;
    QChartView* Grafico;

public slots:
    void Esegui_BTNClick();
    void Ferma_BTNClick();
    void SalvaReport_BTNClick();
    void Metrica_LSTChange(int indice);

    // Interazione: the run's progress and status.
public:
    void setRange(long long minimum, long long maximum) override;
    void setPosition(long long position) override;
    void processEvents() override;
    void stato(const std::string& text) override;

private:
    void riempiTabella();
    OpzioniConfronto opzioni() const;

    Dialoghi* mDialoghi;
    const Sessione* mPrincipale = nullptr;
    std::unique_ptr<Sessione> mSessione;
    std::optional<RisultatoConfronto> mRisultato;
    bool mInCorso = false;
};
