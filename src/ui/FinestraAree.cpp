#include "ui/FinestraAree.h"

#include "analyses/DipingiSessione.h"
#include "ui/CrispPixmap.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QVBoxLayout>

#include "analyses/Sessione.h"
#include "ui/Componenti.h"
#include "ui/DialoghiQt.h"
#include "ui/EseguiConAvviso.h"
#include "maps/Pittura.h"
#include "base/NumberFormat.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>

namespace {

const char* const NomiMappe[3] = {"DisegnoCollisioni_VeicoloVeicolo", "DisegnoCollisioni_VeicoloOstacolo",
                                  "DisegnoCollisioni_Totale"};
const char* const NomiLegende[3] = {"LegendaCollisioni_VeicoloVeicolo_IMG", "LegendaCollisioni_VeicoloOstacolo_IMG",
                                    "LegendaCollisioni_Totale_IMG"};

QScrollArea* scatola(const QString& nome)
{
    auto* s = new QScrollArea;
    s->setObjectName(nome);
    s->setWidgetResizable(false);
    auto* contenuto = new QWidget;
    contenuto->setObjectName(nome + "_Contenuto");
    contenuto->resize(0, 0);
    s->setWidget(contenuto);
    return s;
}

QWidget* pannello(const QString& nome, const QString& nomeSplitter, QScrollArea* sopra, QScrollArea* sotto)
{
    auto* p = new QWidget;
    p->setObjectName(nome);
    auto* layout = new QHBoxLayout(p);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(nomeSplitter);
    splitter->setHandleWidth(10);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(sopra);
    splitter->addWidget(sotto);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 10000});
    layout->addWidget(splitter);
    return p;
}

} // namespace

FinestraAree::FinestraAree(const QString& nomeOggetto, const QString& titolo, int altezza, const QString& voceImmagini,
                           const QString& voceMatrici, QWidget* parent)
    : QWidget(parent, Qt::Window), mDialoghi(&dialoghiQt())
{
    setObjectName(nomeOggetto);
    setWindowTitle(titolo);
    resize(980, altezza);

    for (int t = 0; t < 3; ++t) {
        mScatole[size_t(t)] = scatola(QString(NomiMappe[t]) + "_SCR");
        QWidget* contenuto = mScatole[size_t(t)]->widget();
        auto* mappa = new QLabel(contenuto);
        mappa->setObjectName(QString(NomiMappe[t]) + "_IMG");
        mappa->move(0, 0);
        auto* legenda = new QLabel(contenuto);
        legenda->setObjectName(NomiLegende[t]);
        legenda->move(16, 16);
        legenda->raise();  // in front of its map
        legenda->installEventFilter(this);
        mMappe[size_t(t)] = mappa;
        mLegende[size_t(t)] = legenda;
    }
    auto* scrollBox4 = new QScrollArea;
    scrollBox4->setObjectName("ScrollBox4");

    QWidget* sinistra = pannello("Sinistra_PAN", "Splitter2", mScatole[0], mScatole[2]);
    QWidget* destra = pannello("Destra_PAN", "Splitter3", mScatole[1], scrollBox4);
    auto* splitter1 = new QSplitter(Qt::Horizontal);
    splitter1->setObjectName("Splitter1");
    splitter1->setHandleWidth(10);
    splitter1->setChildrenCollapsible(false);
    splitter1->addWidget(sinistra);
    splitter1->addWidget(destra);
    splitter1->setStretchFactor(0, 0);
    splitter1->setStretchFactor(1, 1);
    splitter1->setSizes({482, 980 - 482 - 10});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter1, 1);
    mStato = new QStatusBar(this);
    mStato->setObjectName("Stato");
    mStato->hide();  // the maps keep the whole window until a save has something to say
    layout->addWidget(mStato);

    mPopupMenu1 = new QMenu(this);
    mPopupMenu1->setObjectName("PopupMenu1");
    QAction* immagini = mPopupMenu1->addAction(voceImmagini);
    immagini->setObjectName("Salva_Immagini");
    QAction* matrici = mPopupMenu1->addAction(voceMatrici);
    matrici->setObjectName("Salva_Matrici");
    connect(immagini, &QAction::triggered, this, [this] { Salva_ImmaginiClick(); });
    connect(matrici, &QAction::triggered, this, [this] { Salva_MatriciClick(); });
    for (int t = 0; t < 3; ++t)
        for (QLabel* l : {mMappe[size_t(t)], mLegende[size_t(t)]}) {
            l->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(l, &QWidget::customContextMenuRequested, this,
                    [this, l](const QPoint& p) { mPopupMenu1->popup(l->mapToGlobal(p)); });
        }

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void FinestraAree::setSessione(Sessione* sessione)
{
    mSessione = sessione;
    aggiorna();
}

void FinestraAree::aggiorna()
{
    if (!mSessione) return;
    completaPittura(*mSessione);
    const ImmaginiAree& im = immagini(*mSessione);
    for (int t = 0; t < 3; ++t) {
        QLabel* mappa = mMappe[size_t(t)];
        QLabel* legenda = mLegende[size_t(t)];
        const QPixmap pixmap = crispPixmap(im.Mappe[size_t(t)], mappa->devicePixelRatioF());
        mappa->setPixmap(pixmap);
        mappa->resize(pixmap.deviceIndependentSize().toSize());
        const QPixmap pixmapLegenda = crispPixmap(im.Legende[size_t(t)], legenda->devicePixelRatioF());
        legenda->setPixmap(pixmapLegenda);
        legenda->resize(pixmapLegenda.deviceIndependentSize().toSize());
        // Below the map's title, unless the user has moved it.
        const double S = mSessione->Imp.Scala > 0 ? mSessione->Imp.Scala : 1;
        const QPoint sottoIlTitolo(16, NumberFormat::rnd(5 * S) + Pittura::altezzaTesto(NumberFormat::rnd(10 * S)) + 8);
        if (legenda->pos() == mPosizioniLegende[size_t(t)]) legenda->move(sottoIlTitolo);
        mPosizioniLegende[size_t(t)] = sottoIlTitolo;
        mScatole[size_t(t)]->widget()->resize(mappa->size().expandedTo(QSize(1, 1)));
    }
}

void FinestraAree::salvaConAvviso(bool (FinestraAree::*salva)(Sessione&))
{
    if (!mSessione) return;
    const size_t primo = mSessione->FileScritti.size();
    bool salvato = false;
    eseguiConAvviso(*mDialoghi, {this, windowTitle()}, [&] { salvato = (this->*salva)(*mSessione); });
    const std::vector<std::string>& scritti = mSessione->FileScritti;
    if (!salvato || scritti.size() <= primo) return;
    // Every file of one save goes to the same folder.
    const QFileInfo ultimo(QString::fromStdString(scritti.back()));
    mStato->show();
    mStato->showMessage(QString("%1 files saved in %2").arg(scritti.size() - primo).arg(
        QDir::toNativeSeparators(ultimo.absolutePath())));
}

void FinestraAree::Salva_ImmaginiClick()
{
    salvaConAvviso(&FinestraAree::salvaImmagini);
}

void FinestraAree::Salva_MatriciClick()
{
    salvaConAvviso(&FinestraAree::salvaMatrici);
}

void FinestraAree::LegendaCollisioni_VeicoloVeicolo_IMGMouseMove(Qt::MouseButtons buttons, int X, int Y)
{
    trascinaLegenda(mLegende[0], buttons, X, Y);
}

void FinestraAree::LegendaCollisioni_VeicoloOstacolo_IMGMouseMove(Qt::MouseButtons buttons, int X, int Y)
{
    trascinaLegenda(mLegende[1], buttons, X, Y);
}

void FinestraAree::LegendaCollisioni_Totale_IMGMouseMove(Qt::MouseButtons buttons, int X, int Y)
{
    trascinaLegenda(mLegende[2], buttons, X, Y);
}

bool FinestraAree::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = posizioneIntera(me);
        if (watched == mLegende[0])
            LegendaCollisioni_VeicoloVeicolo_IMGMouseMove(me->buttons(), p.x(), p.y());
        else if (watched == mLegende[1])
            LegendaCollisioni_VeicoloOstacolo_IMGMouseMove(me->buttons(), p.x(), p.y());
        else if (watched == mLegende[2])
            LegendaCollisioni_Totale_IMGMouseMove(me->buttons(), p.x(), p.y());
        else
            return QWidget::eventFilter(watched, event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
