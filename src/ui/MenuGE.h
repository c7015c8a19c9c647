#pragma once

#include "analyses/Comandi.h"
#include "analyses/DopoAnalisi.h"
#include "analyses/NomiFile.h"
#include "analyses/Sessione.h"
#include "model/Interazione.h"
#include "ui/Dialoghi.h"

#include <QMainWindow>
#include <QMessageBox>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class QTableView;
class QWidget;

class Tinformazioni;
class TAnimazione;
class TConfronto;
class TFrequenze;
class TScalaLegenda;
class TAreeDiCollisione;
class TAreeDiEnergiaTotale;
class TDettaglioAree;
class TDettaglioAree_Proprieta;
class TabellaCollisioniModel;

/// The windows created at start-up after the main window, which its menus show.
struct FinestreSecondarie {
    Tinformazioni* Informazioni = nullptr;
    TAnimazione* Animazione = nullptr;
    TFrequenze* Frequenze = nullptr;
    TScalaLegenda* ScalaLegenda = nullptr;
    TAreeDiCollisione* AreeDiCollisione = nullptr;
    TAreeDiEnergiaTotale* AreeDiEnergiaTotale = nullptr;
    TDettaglioAree* DettaglioAree = nullptr;
    TDettaglioAree_Proprieta* DettaglioAree_Proprieta = nullptr;
};

/// The main window: settings fields, file list, drawings, console, collision table, menus.
/// It owns the session and is the session's Interazione: message boxes, the shared save
/// dialog, the progress bar and event processing.
class TMenuGEN : public QMainWindow, public Interazione {
    Q_OBJECT
public:
    explicit TMenuGEN(QWidget* parent = nullptr);
    ~TMenuGEN() override;

    Sessione& sessione() { return mSessione; }
    /// Shows the session's state: console, table, drawings, file list, fields and title.
    void aggiornaDaSessione();
    /// Keeps the other windows and gives those that read the session access to it.
    void impostaFinestre(const FinestreSecondarie& finestre);
    const FinestreSecondarie& finestre() const { return mFinestre; }

    /// Runs a command with the fields synced into the session (eseguiConAvviso); any error
    /// is shown in a critical message box and the window stays usable. Returns false on
    /// error, and when another command is still running (a command lets the window process events, so the
    /// menus can be used meanwhile; a second command would change the data under the first).
    bool eseguiComando(const std::function<void()>& comando);
    bool comandoInCorso() const { return mComandoInCorso; }

    /// Shows an information window for 2000 ms without handling user input meanwhile.
    static void mostraPer2Secondi(QWidget* finestra);

    /// The glossary of "Meaning results": 38 rows joined by "\r\n".
    static QString testoGlossario();
    /// The user guide shipped with the program (its README), or empty when it is missing.
    static QString guidaUtente();
    /// Converts a "desc|*.ext" filter into Qt's "desc (*.ext)".
    static QString filtroQt(const std::string& filtro);
    /// The message that closes a multiple analysis which skipped files: each file and its reason.
    static QString testoFileScartati(const std::vector<FileScartato>& scartati);

    /// The file dialogs and message boxes of this window and of the windows it keeps
    /// (the toolkit's own until another is given).
    void setDialoghi(Dialoghi& dialoghi);

    // Interazione
    void messaggio(const std::string& text) override;
    std::optional<std::string> chiediFileSalvataggio(const std::string& defaultExtension,
                                                     const std::string& filter,
                                                     const std::string& proposedName) override;
    void setRange(long long minimum, long long maximum) override;
    void setPosition(long long position) override;
    void processEvents() override;
    void stato(const std::string& text) override;
    void avanzamentoDataset(long long corrente, long long totale) override;

signals:
    /// Emitted after the window has shown a new session state; other windows redraw on it.
    void sessioneAggiornata();

public slots:
    void CaricaTraiettorie_KESTREL_MENClick();
    void CaricaTraiettorie_SSAM_MENClick();
    void CaricaTraiettorie_TRJ_MENClick();
    void Carica_Ostacoli_MENClick();
    void CaricaTraiettorie_SUMO_MENClick();
    void Carica_Rete_SUMO_MENClick();
    void CaricaTraiettorie_Simulatore_MENClick();
    void CambiaScalaLegenda_MENClick();
    void Analisi_multipla_MENClick();
    void Analisi_singola_MENClick();
    void MenuItem1Click();
    void Frequenze_MENClick();
    void ConfrontaDesign_MENClick();
    void Dettaglio_Aree_MENClick();
    void SalvaImmagini_MENClick();
    void SalvaRisultati_MENClick();
    void SalvaTabellaCollisioniSingole_MENClick();
    /// "Export to GIS…": the GIS files of the last analysis into the folder of the GeoPackage
    /// the user names, placed by the loaded SUMO network's location when there is one.
    void EsportaGis_MENClick();
    void Mostra_Aree_Numero_Collisioni_MENClick();
    void Mostra_Aree_Energia_Totale_MENClick();
    void Informazioni_MENClick();
    void SignificatoRisultati_MENClick();
    void VideoGuida_MENClick();
    /// Opens a file as the menu item of its kind does after its dialog (a dropped file, a
    /// recent one); the kind is told by the file's name and content. Errors go to a message box.
    bool apriFile(const QString& path);
    /// A double-click on row `riga` of the collision table opens its collision in the replay.
    void Tabella_TXTDblClick(int riga);

public:
    /// The legends follow the pointer while the left button is held: the centre of the
    /// image stays under it. x, y are relative to the image.
    void LegendaCollisioni_IMGMouseMove(Qt::MouseButtons buttons, int x, int y);
    void LegendaTipi_IMGMouseMove(Qt::MouseButtons buttons, int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void creaComponenti();
    QWidget* creaBarraComandi();
    QWidget* creaPannelloSinistro();
    QWidget* creaDisegno();
    QWidget* creaRisultati();
    void creaTabella();
    void creaMenu();
    /// Each settings edit and box with the session field it mirrors, in the window's order.
    std::vector<std::pair<QLineEdit*, std::string*>> campiTesto();
    std::vector<std::pair<QCheckBox*, bool*>> campiCasella();
    void collegaCampi();
    void mostraSplash();
    /// Shortcuts, menu mnemonics and the Quit item.
    void impostaTastiera();
    /// Tooltips with units on the settings and the glossary's text on the table headings.
    void impostaAiuti();
    /// The recent trajectory and network files in the Main menu, as the settings hold them.
    void aggiornaMenuRecenti();
    /// Loads `path` as `tipo` (a riconosciTipoFile kind); inside a command.
    void caricaFileDiTipo(const std::string& tipo, const std::string& path, const std::string& extra = {});
    /// Adds a file the user loaded to its recent list.
    void ricordaFile(const std::string& tipo, const std::string& path, const std::string& extra = {});
    /// The status bar line after a save: what was written and where.
    void annunciaSalvataggio(const QString& testo);
    /// The overall bar of a multiple analysis from the dataset in hand and its own progress.
    void aggiornaBarraGenerale();

    void mostraMessaggio(QMessageBox::Icon icona, const QString& titolo, const QString& testo);
    /// Runs DialogoApri or DialogoSalva with the suffix, filter, the dataset's folder and
    /// the proposed name.
    std::optional<std::string> scegliFile(bool salva, const std::string& defaultExtension,
                                          const std::string& filter, const std::string* proposedName,
                                          const QString& titolo, const QString& cartelle);
    /// `titolo` names what is opened; `cartelle` the dialogs that share a remembered folder
    /// ("trajectories", "networks").
    std::optional<std::string> scegliFileApertura(const std::string& defaultExtension,
                                                  const std::string& filter, const QString& titolo,
                                                  const QString& cartelle = "trajectories");
    /// The folder a dialog opens in: the one remembered for `cartelle`, else the dataset's,
    /// else the start folder. A save prefers the dataset's folder, where the outputs go.
    QString cartellaIniziale(bool salva, const QString& cartelle) const;
    /// Sets the source kind, asks for the file and, with `conOpzioni`, the kind's options
    /// dialog; loads unless either is cancelled.
    /// Runs a trajectory load the user picked, with the previous results cleared first and
    /// what is loaded afterwards in the title and the status bar.
    void caricaScelto(const std::string& path, const std::function<void()>& carica);
    /// Runs an analysis command: clears the stop box first; false when it failed or was
    /// stopped (the status bar says which), so that no result window opens.
    bool eseguiAnalisi(const std::function<void()>& analisi);
    void caricaTraiettorie(const char* tipo, const char* estensione, const char* filtro,
                           void (*carica)(Sessione&, const std::string&), bool conOpzioni = false);
    /// The options dialog of a simulator kind (none for NGSIM); false when cancelled.
    bool chiediOpzioniSimulatore(const std::string& tipo);
    void salvaCon(SalvataggioMenu voce, const char* estensione, const char* filtro,
                  const std::function<void(const std::string&)>& salva);
    void mostraFinestra(QWidget* finestra);
    /// What is loaded, in the status bar.
    void mostraCaricato();
    /// A command runs and the user ticked "Stop analysis" meanwhile.
    bool fermataChiesta() const;
    /// Gives the windows it keeps the same dialogs.
    void passaDialoghi();
    /// Does what an analysis command said comes next.
    void esegui(DopoAnalisi dopo);

    Sessione mSessione;
    Dialoghi* mDialoghi;
    FinestreSecondarie mFinestre;
    bool mComandoInCorso = false;
    bool mChiudiAllaFine = false;
    /// The trajectory file a load is reading: what the reader says is a warning about it.
    std::optional<std::string> mFileInCaricamento;
    /// "Compare designs", made at its first use.
    TConfronto* mConfronto = nullptr;

    QLineEdit* TempoDistrazione_TXT = nullptr;
    QLineEdit* Angolo_TXT = nullptr;
    QLineEdit* scala_TXT = nullptr;
    QLineEdit* LatoArea_TXT = nullptr;
    QLineEdit* LimiteEnergiaMinima_TXT = nullptr;
    QComboBox* ArrotondaOccorrenze_LST = nullptr;
    QListWidget* Lista_File_LST = nullptr;
    QCheckBox* NonMostrareLaTabella_CHK = nullptr;
    QCheckBox* AnalizzaFileSingolarmente_CHK = nullptr;
    QCheckBox* AnalisiAree_CHK = nullptr;
    QCheckBox* ValutaOccorrenze_CHK = nullptr;
    QScrollArea* Disegno_SCR = nullptr;
    QWidget* mDisegnoArea = nullptr;
    QLabel* Mappa_IMG = nullptr;
    QLabel* Disegno_IMG = nullptr;
    QLabel* LegendaCollisioni_IMG = nullptr;
    QCheckBox* DisegnaCollisioni_energia_CHK = nullptr;
    QScrollArea* Sbandamenti_SCR = nullptr;
    QWidget* mSbandamentiArea = nullptr;
    QLabel* Sbandamenti_IMG = nullptr;
    QLabel* LegendaTipi_IMG = nullptr;
    QCheckBox* DisegnaCollisioni_Sbandamento_CHK = nullptr;
    QPlainTextEdit* Console_TXT = nullptr;
    QCheckBox* FermaAnalisi_CHK = nullptr;
    QProgressBar* barra = nullptr;
    /// A multiple analysis's progress over the whole run, beside the dataset's own bar.
    QProgressBar* BarraGenerale = nullptr;
    long long mDatasetCorrente = 0;
    long long mDatasetTotali = 0;
    QMenu* mTraiettorieRecenti = nullptr;
    QMenu* mRetiRecenti = nullptr;
    /// The title of the next save dialog (what is saved); empty for a generic one.
    QString mTitoloSalvataggio;
    QLabel* Caricato_LAB = nullptr;
    QTableView* Tabella_TXT = nullptr;
    TabellaCollisioniModel* mTabellaModel = nullptr;
    QFileDialog* DialogoApri = nullptr;
    QFileDialog* DialogoSalva = nullptr;
};
