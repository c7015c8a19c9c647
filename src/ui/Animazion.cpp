#include "ui/Animazion.h"

#include "ui/MenuGE.h"

#include "engine/IndiceIstanti.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QShortcut>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// The scene as one item: the core draws it, so the window and the saved frames agree.
class TAnimazione::ElementoScena : public QGraphicsItem {
public:
    explicit ElementoScena(const ScenaAnimazione& scena) : mScena(scena) {}
    void impostaRiquadro(const QRectF& r)
    {
        prepareGeometryChange();
        mRiquadro = r;
    }
    QRectF boundingRect() const override { return mRiquadro; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        disegnaScena(*painter, mScena);
    }

private:
    const ScenaAnimazione& mScena;
    QRectF mRiquadro;
};

// Wheel zoom about the pointer, drag to pan, a click without drag selects.
class TAnimazione::Vista : public QGraphicsView {
public:
    Vista(QGraphicsScene* scena, TAnimazione* finestra) : QGraphicsView(scena), mFinestra(finestra)
    {
        setDragMode(QGraphicsView::ScrollHandDrag);
        setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
        setResizeAnchor(QGraphicsView::AnchorViewCenter);
        // The overlay moves with nothing in the scene: the whole viewport is repainted.
        setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
        setRenderHint(QPainter::Antialiasing, true);
        setBackgroundBrush(Qt::white);
    }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        const double gradini = event->angleDelta().y() / 120.0;
        if (gradini == 0) return;
        const double fattore = std::pow(1.2, gradini);
        // Between a whole network of tens of kilometres and a few centimetres per pixel.
        const double scala = transform().m11() * fattore;
        if (scala < 1e-3 || scala > 500) return;
        scale(fattore, fattore);
        event->accept();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        mPremuto = event->position().toPoint();
        QGraphicsView::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QGraphicsView::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton) return;
        if ((event->position().toPoint() - mPremuto).manhattanLength() > 4) return;
        const QPointF p = mapToScene(event->position().toPoint());
        mFinestra->selezionaNelPunto(p.x(), p.y());
    }
    void drawForeground(QPainter* painter, const QRectF&) override
    {
        disegnaSovrapposizione(*painter, viewport()->size(), mFinestra->mScena);
    }

private:
    TAnimazione* mFinestra;
    QPoint mPremuto;
};

namespace {

struct Velocita {
    const char* Testo;
    double Fattore;
};
const Velocita Velocita_[] = {{"x0.25", 0.25}, {"x0.5", 0.5}, {"x1", 1}, {"x2", 2}, {"x4", 4}, {"x8", 8}, {"x16", 16}};

// At most this many frames per second, however fast the replay.
constexpr int IntervalloMs = 33;

} // namespace

TAnimazione::TAnimazione(TMenuGEN* mainWindow, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("TAnimazione");
    setWindowTitle("Animazione");

    mScenaGrafica = new QGraphicsScene(this);
    mElemento = new ElementoScena(mScena);
    mScenaGrafica->addItem(mElemento);
    Vista_GRA = new Vista(mScenaGrafica, this);
    Vista_GRA->setObjectName("Vista_GRA");

    auto pulsante = [this](const char* nome, const char* testo, QStyle::StandardPixmap icona, void (TAnimazione::*slot)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(nome);
        b->setText(testo);
        b->setToolTip(testo);
        b->setIcon(style()->standardIcon(icona));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(b, &QToolButton::clicked, this, slot);
        // The keys belong to the replay's shortcuts, not to whichever button was pressed last.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    IndietroPasso_BTN = pulsante("IndietroPasso_BTN", "Step back", QStyle::SP_MediaSeekBackward, &TAnimazione::IndietroPasso_BTNClick);
    Riproduci_BTN = pulsante("Riproduci_BTN", "Play", QStyle::SP_MediaPlay, &TAnimazione::Riproduci_BTNClick);
    AvantiPasso_BTN = pulsante("AvantiPasso_BTN", "Step forward", QStyle::SP_MediaSeekForward, &TAnimazione::AvantiPasso_BTNClick);
    Adatta_BTN = pulsante("Adatta_BTN", "Fit", QStyle::SP_TitleBarMaxButton, &TAnimazione::Adatta_BTNClick);
    SalvaFotogramma_BTN = pulsante("SalvaFotogramma_BTN", "Save frame", QStyle::SP_DialogSaveButton, &TAnimazione::SalvaFotogramma_BTNClick);

    Velocita_LST = new QComboBox(this);
    Velocita_LST->setObjectName("Velocita_LST");
    for (const Velocita& v : Velocita_) Velocita_LST->addItem(v.Testo, v.Fattore);
    Velocita_LST->setCurrentIndex(2);
    Velocita_LST->setToolTip("Playback speed");
    Velocita_LST->setFocusPolicy(Qt::NoFocus);

    Tempo_SLI = new QSlider(Qt::Horizontal, this);
    Tempo_SLI->setObjectName("Tempo_SLI");
    Tempo_SLI->setRange(0, 0);
    Tempo_SLI->setFocusPolicy(Qt::NoFocus);
    connect(Tempo_SLI, &QSlider::valueChanged, this, [this](int k) {
        if (k != mIstante) vaiA(k);
    });

    Tempo_LAB = new QLabel(this);
    Tempo_LAB->setObjectName("Tempo_LAB");
    Tempo_LAB->setMinimumWidth(200);
    Veicoli_LAB = new QLabel(this);
    Veicoli_LAB->setObjectName("Veicoli_LAB");
    Selezione_LAB = new QLabel("Click a vehicle to see where its driver would go looking away.", this);
    Selezione_LAB->setObjectName("Selezione_LAB");
    Selezione_LAB->setWordWrap(true);

    auto* comandi = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{IndietroPasso_BTN, Riproduci_BTN, AvantiPasso_BTN, Velocita_LST})
        comandi->addWidget(w);
    comandi->addWidget(Tempo_SLI, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{Tempo_LAB, Veicoli_LAB, Adatta_BTN, SalvaFotogramma_BTN})
        comandi->addWidget(w);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(comandi);
    layout->addWidget(Vista_GRA, 1);
    layout->addWidget(Selezione_LAB);

    mTimer = new QTimer(this);
    mTimer->setInterval(IntervalloMs);
    connect(mTimer, &QTimer::timeout, this, &TAnimazione::avanzaTempo);

    auto scorciatoia = [this](QKeySequence tasto, void (TAnimazione::*slot)()) {
        auto* s = new QShortcut(tasto, this);
        connect(s, &QShortcut::activated, this, slot);
    };
    scorciatoia(QKeySequence(Qt::Key_Space), &TAnimazione::Riproduci_BTNClick);
    scorciatoia(QKeySequence(Qt::Key_Left), &TAnimazione::IndietroPasso_BTNClick);
    scorciatoia(QKeySequence(Qt::Key_Right), &TAnimazione::AvantiPasso_BTNClick);

    chiediFileFotogramma = [this] {
        return QFileDialog::getSaveFileName(this, "Save frame", QString(), "Immagine PNG (*.png)");
    };
    mostraErrore = [this](const QString& testo) { QMessageBox::critical(this, "Animazione", testo); };

    resize(1100, 760);
    if (mainWindow) {
        setSessione(&mainWindow->sessione());
        connect(mainWindow, &TMenuGEN::sessioneAggiornata, this, &TAnimazione::aggiorna);
    } else {
        ridisegna();
    }
}

TAnimazione::~TAnimazione() = default;

void TAnimazione::setSessione(Sessione* sessione)
{
    mSessione = sessione;
    aggiorna();
}

bool TAnimazione::inRiproduzione() const { return mTimer->isActive(); }

double TAnimazione::velocita() const { return Velocita_LST->currentData().toDouble(); }

int TAnimazione::numeroIstanti() const { return mSessione ? int(mSessione->Dataset.Istanti.size()) : 0; }

void TAnimazione::aggiorna()
{
    const int n = numeroIstanti();
    if (mSessione) {
        // A field that is not a number keeps the last good values: the replay still plays.
        try {
            mParametri = parametriProiezione(mSessione->Campi, mSessione->Formato);
        } catch (const std::exception&) {
        }
        mCollisioni = std::make_unique<CollisioniAnimazione>(collisioniSessione(*mSessione));
        mIndiceOstacoli = std::make_unique<IndiceOstacoli>(mSessione->Rete.Ostacoli);
        mOstacoliIndicizzati = mSessione->Rete.Ostacoli.size();
    } else {
        mCollisioni.reset();
        mIndiceOstacoli.reset();
    }
    {
        const QSignalBlocker blocco(Tempo_SLI);
        Tempo_SLI->setRange(0, std::max(0, n - 1));
    }
    mIstante = std::clamp(mIstante, 0, std::max(0, n - 1));
    QRectF riquadro(0, 0, 100, 100);
    if (mSessione) riquadro = estensioneScena(mSessione->Rete, mSessione->Dataset.EstensioneX, mSessione->Dataset.EstensioneY);
    mElemento->impostaRiquadro(riquadro);
    // Room to pan beyond the edges.
    mScenaGrafica->setSceneRect(riquadro.adjusted(-riquadro.width(), -riquadro.height(), riquadro.width(), riquadro.height()));
    const void* dati = mSessione && n > 0 ? static_cast<const void*>(mSessione->Dataset.Istanti.data()) : nullptr;
    if (dati != mDatiAdattati || size_t(n) != mIstantiAdattati) {
        // Another dataset: its keys name other vehicles.
        mDatiAdattati = dati;
        mIstantiAdattati = size_t(n);
        mIstante = 0;
        mSelezionato.clear();
        // A hidden view has no size yet: it is fitted when shown.
        mDaAdattare = !isVisible();
        Vista_GRA->fitInView(riquadro, Qt::KeepAspectRatio);
    }
    if (n == 0) mTimer->stop();
    ridisegna();
}

void TAnimazione::ridisegna()
{
    const int n = numeroIstanti();
    mProiezioni = ProiezioniVeicolo();
    if (n == 0) {
        mScena = ScenaAnimazione();
        Tempo_LAB->setText("No dataset loaded");
        Veicoli_LAB->clear();
        mScenaGrafica->update();
        return;
    }
    // Instants may have changed under a running command: every index is checked again.
    mIstante = std::clamp(mIstante, 0, n - 1);
    const ListaIstante& lista = mSessione->Dataset.Istanti[size_t(mIstante)];
    int voce = -1;
    if (!mSelezionato.empty()) {
        voce = lista.indexOf(mSelezionato);
        if (voce >= 0 && lista.veicolo(voce).Identificativo < 0) voce = -1;
    }
    const IndiceOstacoli* indice =
        mIndiceOstacoli && mOstacoliIndicizzati == mSessione->Rete.Ostacoli.size() ? mIndiceOstacoli.get() : nullptr;
    mScena = scenaAnimazione(*mSessione, mIstante, voce, mParametri, mProiezioni, mCollisioni.get(), indice);

    Tempo_LAB->setText(QStringLiteral("t = %1 s  (instant %2 / %3)")
                           .arg(QString::number(lista.veicolo(0).Istante, 'f', 2))
                           .arg(mIstante)
                           .arg(n - 1));
    Veicoli_LAB->setText(QStringLiteral("Vehicles: %1").arg(veicoliPresenti(lista)));
    {
        const QSignalBlocker blocco(Tempo_SLI);
        Tempo_SLI->setValue(mIstante);
    }

    QString sel;
    const QString nomeSelezionato = QString::fromStdString(mSessione->Dataset.nomeDaChiave(mSelezionato));
    if (mSelezionato.empty()) {
        sel = "Click a vehicle to see where its driver would go looking away.";
    } else if (voce < 0) {
        sel = QStringLiteral("Vehicle %1 is not on the road at this instant.").arg(nomeSelezionato);
    } else if (!mProiezioni.Proiettata) {
        sel = QStringLiteral("Vehicle %1: not projected here (standing still, or absent from the next instant).")
                  .arg(nomeSelezionato);
    } else {
        sel = QStringLiteral("Vehicle %1 looking away for %2 s:").arg(nomeSelezionato).arg(mParametri.Tempo);
        const char* nomi[] = {"FR", "SX", "DX"};
        const ListeIstanti& ist = mSessione->Dataset.Istanti;
        for (size_t d = 0; d < 3; ++d) {
            QStringList colpi;
            if (mProiezioni.Veicoli.Trovata[d]) {
                const int k = mProiezioni.Veicoli.IstanteCollisione[d];
                colpi << QStringLiteral("vehicle %1 at %2 s")
                             .arg(QString::fromStdString(
                                 nomeVeicolo(ist[size_t(k)], mProiezioni.Veicoli.Indice[d], &mSessione->Dataset.NomiVeicoli)))
                             .arg(QString::number(mProiezioni.Veicoli.Tempo[d], 'g', 6));
            }
            if (mProiezioni.Ostacoli.Trovata[d])
                colpi << QStringLiteral("obstacle %1 at %2 s")
                         .arg(mProiezioni.Ostacoli.Indice[d])
                         .arg(QString::number(mProiezioni.Ostacoli.Tempo[d], 'g', 6));
            sel += QStringLiteral("   %1: %2").arg(QLatin1String(nomi[d]), colpi.isEmpty() ? QStringLiteral("no hit") : colpi.join(", "));
        }
    }
    Selezione_LAB->setText(sel);
    mScenaGrafica->update();
    Vista_GRA->viewport()->update();
}

void TAnimazione::vaiA(int k)
{
    const int n = numeroIstanti();
    if (n == 0) return;
    mIstante = std::clamp(k, 0, n - 1);
    ridisegna();
}

void TAnimazione::Riproduci_BTNClick()
{
    if (mTimer->isActive()) {
        mTimer->stop();
    } else {
        if (numeroIstanti() < 2) return;
        // Playing from the end starts again from the beginning.
        if (mIstante >= numeroIstanti() - 1) vaiA(0);
        mResiduo = 0;
        mOrologio.start();
        mTimer->start();
    }
    Riproduci_BTN->setText(mTimer->isActive() ? "Pause" : "Play");
    Riproduci_BTN->setIcon(style()->standardIcon(mTimer->isActive() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

void TAnimazione::avanzaTempo()
{
    const int n = numeroIstanti();
    const double passo = mSessione ? passoIstanti(mSessione->Dataset.Istanti) : 0;
    if (n < 2 || !(passo > 0)) {
        if (mTimer->isActive()) Riproduci_BTNClick();
        return;
    }
    // Real time times the speed, so a slow timer tick skips instants instead of slowing down.
    mResiduo += double(mOrologio.restart()) / 1000.0 * velocita();
    const double passi = std::floor(mResiduo / passo);
    if (passi < 1) return;
    mResiduo -= passi * passo;
    const long long k = std::min<long long>(mIstante + static_cast<long long>(passi), n - 1);
    vaiA(int(k));
    if (mIstante >= n - 1 && mTimer->isActive()) Riproduci_BTNClick();
}

void TAnimazione::IndietroPasso_BTNClick() { vaiA(mIstante - 1); }

void TAnimazione::AvantiPasso_BTNClick() { vaiA(mIstante + 1); }

void TAnimazione::hideEvent(QHideEvent* event)
{
    // A closed window does not keep playing.
    if (mTimer->isActive()) Riproduci_BTNClick();
    QWidget::hideEvent(event);
}

void TAnimazione::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (mDaAdattare) {
        mDaAdattare = false;
        Adatta_BTNClick();
    }
}

void TAnimazione::Adatta_BTNClick()
{
    Vista_GRA->fitInView(mElemento->boundingRect(), Qt::KeepAspectRatio);
}

void TAnimazione::SalvaFotogramma_BTNClick()
{
    if (!mSessione) return;
    QString file = chiediFileFotogramma();
    if (file.isEmpty()) return;
    if (QFileInfo(file).suffix().isEmpty()) file += ".png";
    RichiestaFotogramma r;
    r.Istante = mIstante;
    if (mScena.Selezionato >= 0) r.Veicolo = mSelezionato;
    r.Dimensione = Vista_GRA->viewport()->size();
    r.Vista = Vista_GRA->mapToScene(Vista_GRA->viewport()->rect()).boundingRect();
    try {
        salvaFotogramma(*mSessione, r, file.toStdString());
    } catch (const std::exception& e) {
        mostraErrore(QString::fromStdString(e.what()));
    }
}

void TAnimazione::selezionaNelPunto(double x, double y)
{
    if (numeroIstanti() == 0) return;
    const ListaIstante& lista = mSessione->Dataset.Istanti[size_t(mIstante)];
    const int m = voceNelPunto(lista, x, y);
    mSelezionato = m >= 0 ? lista.chiave(m) : std::string();
    ridisegna();
}

QRectF TAnimazione::riquadroSelezione() const
{
    QRectF r;
    if (mScena.Selezionato < 0) return r;
    const Veicolo& v = (*mScena.Istanti)[size_t(mScena.Istante)].veicolo(mScena.Selezionato);
    r = QRectF(QPointF(v.MinX, v.MinY), QPointF(v.MaxX, v.MaxY));
    for (const auto& passi : mProiezioni.Passi)
        for (const PassoProiettato& p : passi)
            for (const PuntoF& s : p.Poligono.Spigoli) r |= QRectF(QPointF(s.X, s.Y), QSizeF(0.01, 0.01));
    return r;
}

void TAnimazione::mostraCollisione(int k, const std::string& chiave)
{
    if (mTimer->isActive()) Riproduci_BTNClick();
    // Shown first, so that the view is zoomed at its real size.
    show();
    aggiorna();
    mSelezionato = chiave;
    vaiA(k);
    const QRectF r = riquadroSelezione();
    if (!r.isNull()) {
        mDaAdattare = false;
        // The projections and some of the road around them.
        const double lato = std::max({r.width(), r.height(), 30.0}) * 1.6;
        Vista_GRA->fitInView(QRectF(r.center() - QPointF(lato / 2, lato / 2), QSizeF(lato, lato)), Qt::KeepAspectRatio);
    }
}
