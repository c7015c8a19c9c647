#pragma once

#include "analyses/Animazione.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class IndiceOstacoli;
class QComboBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QSlider;
class QTimer;
class QToolButton;
class TMenuGEN;

/// "Animazione": the replay of the loaded dataset over its network. Plays the instants with
/// a timer (never blocking), draws the footprints by speed, the selected vehicle's look-away
/// projections with their first hits, and the collisions of the last analysis as markers.
/// It reads the session's instants in place.
class TAnimazione : public QWidget {
    Q_OBJECT
public:
    explicit TAnimazione(TMenuGEN* mainWindow, QWidget* parent = nullptr);
    ~TAnimazione() override;

    /// The session shown (the main window's when it is given at construction).
    void setSessione(Sessione* sessione);

    /// The instant shown (index) and the selected vehicle's key text (empty: none).
    int istante() const { return mIstante; }
    const std::string& selezionato() const { return mSelezionato; }
    bool inRiproduzione() const;
    /// Speed factor of the playback (0.25 to 16).
    double velocita() const;

    /// Shows instant k with the vehicle of key `chiave` selected, paused and centred on it:
    /// how a row of the collision table opens its collision.
    void mostraCollisione(int k, const std::string& chiave);
    /// Selects the vehicle under a point of the scene [m], or clears the selection.
    void selezionaNelPunto(double x, double y);
    /// The session changed (load, analysis): re-reads instants, network and collisions.
    void aggiorna();

    /// The file chosen for "Save frame" (empty when cancelled); replaceable by tests.
    std::function<QString()> chiediFileFotogramma;
    std::function<void(const QString&)> mostraErrore;

public slots:
    void Riproduci_BTNClick();
    void IndietroPasso_BTNClick();
    void AvantiPasso_BTNClick();
    void Adatta_BTNClick();
    void SalvaFotogramma_BTNClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Vista;
    class ElementoScena;

    void vaiA(int k);
    void avanzaTempo();
    void ridisegna();
    int numeroIstanti() const;
    /// The area around the selected vehicle and its projections [m].
    QRectF riquadroSelezione() const;

    Sessione* mSessione = nullptr;
    int mIstante = 0;
    std::string mSelezionato;
    ParametriProiezione mParametri;
    ProiezioniVeicolo mProiezioni;
    ScenaAnimazione mScena;
    std::unique_ptr<CollisioniAnimazione> mCollisioni;
    /// The network's obstacle index for the projections, built once per session update, and
    /// the list it was built over (another length: the network changed under a command).
    std::unique_ptr<IndiceOstacoli> mIndiceOstacoli;
    size_t mOstacoliIndicizzati = 0;
    /// What the view was last fitted to, to fit again only when the dataset changes.
    const void* mDatiAdattati = nullptr;
    size_t mIstantiAdattati = 0;
    bool mDaAdattare = false;

    Vista* Vista_GRA = nullptr;
    QGraphicsScene* mScenaGrafica = nullptr;
    ElementoScena* mElemento = nullptr;
    QToolButton* Riproduci_BTN = nullptr;
    QToolButton* IndietroPasso_BTN = nullptr;
    QToolButton* AvantiPasso_BTN = nullptr;
    QToolButton* Adatta_BTN = nullptr;
    QToolButton* SalvaFotogramma_BTN = nullptr;
    QComboBox* Velocita_LST = nullptr;
    QSlider* Tempo_SLI = nullptr;
    QLabel* Tempo_LAB = nullptr;
    QLabel* Veicoli_LAB = nullptr;
    QLabel* Selezione_LAB = nullptr;
    QTimer* mTimer = nullptr;
    QElapsedTimer mOrologio;
    /// Replay time not yet turned into instants [s].
    double mResiduo = 0;
};
