#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QScrollArea;
class QTableWidget;
class TDettaglioAree_Proprieta;
class TMenuGEN;
class Dialoghi;
class Interazione;
struct Sessione;

/// "Aree di dettaglio": zones drawn over the grid image of a previous area analysis, their
/// analysis and the zone table. The zones live in the session; the window draws them.
class TDettaglioAree : public QWidget {
    Q_OBJECT
public:
    explicit TDettaglioAree(TMenuGEN* mainWindow, QWidget* parent = nullptr);
    ~TDettaglioAree() override;

    void setSessione(Sessione* sessione);
    /// The settings dialog of "Set dimension"; the window makes its own when none is given.
    void setProprieta(TDettaglioAree_Proprieta* proprieta);
    /// "Details areas" of the main menu: takes the main window's grid size and scale texts,
    /// redraws the zones and shows the window.
    void mostraDaMenu(const QString& latoArea, const QString& scala);

    /// Name of the zone last pressed with the mouse.
    QString ZonaSelezionata;

    /// File dialogs and message boxes (the toolkit's own until another is given); the
    /// settings dialog made here takes the same.
    void setDialoghi(Dialoghi& dialoghi);

    /// Mouse handlers of a zone's outline or label (sender); relative position in the sender.
    void ShapeMouseDown(QWidget* sender, Qt::MouseButton button, const QPoint& posizioneGlobale);
    void ShapeMouseMove(QWidget* sender, Qt::MouseButtons buttons, const QPoint& posizione);

    /// The outline and the label drawn for zone k (for tests and drawing).
    QWidget* formaZona(int k) const;
    QLabel* etichettaZona(int k) const;

public slots:
    void ImpostaAnalisiPrecedente_IMGClick();
    void ImportaZone_IMGClick();
    void SalvaZone_IMGClick();
    void EliminaTutteLeZone_IMGClick();
    void AggiungiZona_IMGClick();
    void RettificaZone_IMGClick();
    void AnalizzaZone_IMGClick();
    void SalvaTabella_IMGClick();
    void EsportaPerStatistica_IMGClick();
    void Elimina_Zona_MENClick();
    void Ridimensiona_Zona_MENClick();

private:
    struct Grafica {
        QWidget* Forma;
        QLabel* Etichetta;
    };
    class InterazioneZone;

    bool esegui(const std::function<void()>& comando);
    /// The chosen file, empty when cancelled (filter as "Description (*.ext)").
    /// `titolo` says what is opened or saved.
    QString chiediFileApertura(const QString& titolo, const QString& filtro, const QString& estensione);
    QString chiediFileSalvataggio(const QString& titolo, const QString& filtro, const QString& estensione);
    /// The status line after a save: what was written and where.
    void annunciaSalvataggio(const QString& cosa, const QString& file);
    void mostraMessaggio(const QString& testo);
    void leggiCampi();
    void scriviCampi();
    void creaGrafica(int k);
    /// Outline, tooltip and label of zone k as the zone is now, the label moved by the offset.
    void mostraGrafica(int k, int scostamentoEtichetta);
    void eliminaGrafica(int k);
    /// Outlines and labels as the zones are now, labels at the 3-pixel offset.
    void ridisegnaZone();
    void posizionaForme();
    void mostraTabella();
    int indiceGrafica(QWidget* w) const;
    /// Position of the zone last pressed, or -1 after telling the user none is selected.
    int indiceZonaSelezionata();
    void zonaModificata(int k);

    [[maybe_unused]] TMenuGEN* mMain;
    Sessione* mSessione = nullptr;
    Dialoghi* mDialoghi;
    TDettaglioAree_Proprieta* mProprieta = nullptr;
    std::unique_ptr<InterazioneZone> mInterazione;
    bool mAnalisiInCorso = false;

    QLineEdit* mLatoArea;
    QLineEdit* mScala;
    QLineEdit* mDeltaTempo;
    QCheckBox* mFlussi;
    QProgressBar* mBarra;
    QLabel* mStato;
    QScrollArea* mDisegnoScr;
    QWidget* mTela;
    QLabel* mDisegno;
    QTableWidget* mTabella;
    QMenu* mMenuZone;
    std::vector<Grafica> mGrafiche;
};
