#include "ui/Dettaglio_Aree.h"
#include "analyses/AnalisiZone.h"
#include "analyses/Zone.h"
#include "base/NumberFormat.h"
#include "engine/ScorrimentoIstanti.h"
#include "model/Interazione.h"
#include "ui/Dettaglio_Aree_Proprieta.h"
#include "ui/DialoghiQt.h"
#include "ui/EseguiConAvviso.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// Pressing or dragging a zone's outline or label goes to the window's handlers.
template <class Base>
class InoltraMouse : public Base {
public:
    InoltraMouse(TDettaglioAree* finestra, QWidget* parent) : Base(parent), mFinestra(finestra) {}

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        mFinestra->ShapeMouseDown(this, e->button(), e->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        mFinestra->ShapeMouseMove(this, e->buttons(), e->position().toPoint());
    }

private:
    TDettaglioAree* mFinestra;
};

/// A zone's outline: red, one pixel, no fill.
class FormaZona : public InoltraMouse<QWidget> {
public:
    using InoltraMouse::InoltraMouse;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::red, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
};

/// A zone's name label.
class EtichettaZona : public InoltraMouse<QLabel> {
public:
    EtichettaZona(TDettaglioAree* finestra, QWidget* parent) : InoltraMouse(finestra, parent)
    {
        QFont f = font();
        f.setPointSize(10);
        setFont(f);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setAttribute(Qt::WA_TranslucentBackground);
    }
};

} // namespace

/// The zone window's side of the core: its progress bar, its message boxes.
class TDettaglioAree::InterazioneZone : public Interazione {
public:
    explicit InterazioneZone(TDettaglioAree* finestra) : mFinestra(finestra) {}
    void messaggio(const std::string& text) override { mFinestra->mostraMessaggio(QString::fromStdString(text)); }
    void setRange(long long minimum, long long maximum) override
    {
        mFinestra->mBarra->setRange(int(minimum), int(std::max(minimum, maximum)));
    }
    void setPosition(long long position) override { mFinestra->mBarra->setValue(int(position)); }
    void processEvents() override
    {
        // The analysis may have snapped or the user moved zones: keep the outlines in step.
        mFinestra->posizionaForme();
        QApplication::processEvents();
    }
    std::optional<std::string> scegli(const std::string& domanda, const std::vector<std::string>& voci) override
    {
        QStringList lista;
        for (const std::string& v : voci) lista << QString::fromStdString(v);
        const std::optional<QString> scelta =
            mFinestra->mDialoghi->scegliVoce(mFinestra, mFinestra->windowTitle(), QString::fromStdString(domanda), lista);
        if (!scelta) return std::nullopt;
        return scelta->toStdString();
    }
    void stato(const std::string& text) override
    {
        mFinestra->mStato->setText(QString::fromStdString(text));
        mFinestra->mBarra->setToolTip(QString::fromStdString(text));
    }

private:
    TDettaglioAree* mFinestra;
};

TDettaglioAree::TDettaglioAree(TMenuGEN* mainWindow, QWidget* parent)
    : QWidget(parent, Qt::Window), mMain(mainWindow), mDialoghi(&dialoghiQt()),
      mInterazione(std::make_unique<InterazioneZone>(this))
{
    setObjectName("TDettaglioAree");
    setWindowTitle("Aree di dettaglio");
    resize(900, 600);

    // Toolbar: image buttons with their caption below.
    auto* barraStrumenti = new QHBoxLayout;
    struct Bottone { const char* nome; const char* didascalia; QStyle::StandardPixmap icona; void (TDettaglioAree::*slot)(); };
    const Bottone bottoni[] = {
        {"ImpostaAnalisiPrecedente_IMG", "Previous analysis", QStyle::SP_DirOpenIcon, &TDettaglioAree::ImpostaAnalisiPrecedente_IMGClick},
        {"ImportaZone_IMG", "Import zones", QStyle::SP_DialogOpenButton, &TDettaglioAree::ImportaZone_IMGClick},
        {"SalvaZone_IMG", "Save zones", QStyle::SP_DialogSaveButton, &TDettaglioAree::SalvaZone_IMGClick},
        {"EliminaTutteLeZone_IMG", "Clear zones", QStyle::SP_TrashIcon, &TDettaglioAree::EliminaTutteLeZone_IMGClick},
        {"AggiungiZona_IMG", "Add zone", QStyle::SP_FileDialogNewFolder, &TDettaglioAree::AggiungiZona_IMGClick},
        {"RettificaZone_IMG", "Fix zone", QStyle::SP_FileDialogContentsView, &TDettaglioAree::RettificaZone_IMGClick},
        {"AnalizzaZone_IMG", "Analyze zones", QStyle::SP_MediaPlay, &TDettaglioAree::AnalizzaZone_IMGClick},
        {"SalvaTabella_IMG", "Save table", QStyle::SP_DriveFDIcon, &TDettaglioAree::SalvaTabella_IMGClick},
        {"EsportaPerStatistica_IMG", "Export", QStyle::SP_ArrowRight, &TDettaglioAree::EsportaPerStatistica_IMGClick},
    };
    std::vector<QToolButton*> strumenti;
    for (const Bottone& b : bottoni) {
        auto* t = new QToolButton(this);
        t->setObjectName(b.nome);
        t->setText(b.didascalia);
        // The style's icons come in several sizes: scaled to one, so the captions line up.
        const QPixmap icona = style()->standardIcon(b.icona).pixmap(QSize(32, 32));
        t->setIcon(QIcon(icona.scaled(QSize(32, 32), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        t->setIconSize(QSize(32, 32));
        t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        t->setAutoRaise(true);
        connect(t, &QToolButton::clicked, this, b.slot);
        barraStrumenti->addWidget(t, 0, Qt::AlignTop);
        strumenti.push_back(t);
    }
    // One height for all, so the captions stand on one line.
    int altezza = 0;
    for (QToolButton* t : strumenti) altezza = std::max(altezza, t->sizeHint().height());
    for (QToolButton* t : strumenti) t->setFixedHeight(altezza);

    auto campo = [this, barraStrumenti](const char* nome, const char* didascalia, const QString& testo) {
        auto* colonna = new QVBoxLayout;
        auto* etichetta = new QLabel(didascalia, this);
        auto* e = new QLineEdit(testo, this);
        e->setObjectName(nome);
        e->setMaximumWidth(110);
        etichetta->setBuddy(e);
        colonna->addWidget(etichetta);
        colonna->addWidget(e);
        colonna->addStretch();
        barraStrumenti->addLayout(colonna);
        return e;
    };
    mLatoArea = campo("LatoArea_TXT", "Grid size [m]", "5");
    mScala = campo("scala_TXT", "Graphic drawing scale", "2");
    mScala->setToolTip("Drawing scale [px/m]: pixels per metre of the zone drawing");
    mDeltaTempo = campo("deltaTempo_TXT", "dT [s]", "1");
    mFlussi = new QCheckBox("Flow Sum", this);
    mFlussi->setObjectName("AnalizzaFlussi_CHK");
    barraStrumenti->addWidget(mFlussi);
    mStato = new QLabel(this);
    mStato->setObjectName("Stato_LAB");
    barraStrumenti->addWidget(mStato, 1);
    mBarra = new QProgressBar(this);
    mBarra->setObjectName("barra");
    mBarra->setOrientation(Qt::Vertical);
    mBarra->setTextVisible(false);
    mBarra->setRange(0, 100);
    mBarra->setValue(0);
    mBarra->setFixedWidth(16);
    barraStrumenti->addWidget(mBarra);

    // Zone drawing over the background grid image.
    mDisegnoScr = new QScrollArea(this);
    mDisegnoScr->setObjectName("Disegno_SCR");
    mTela = new QWidget;
    mTela->setObjectName("Tela");
    mTela->resize(1000, 700);
    mDisegno = new QLabel(mTela);
    mDisegno->setObjectName("Disegno_IMG");
    mDisegno->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mDisegno->setGeometry(0, 0, 1000, 700);
    mDisegnoScr->setWidget(mTela);
    mDisegnoScr->setWidgetResizable(false);

    mTabella = new QTableWidget(this);
    mTabella->setObjectName("Tabella_Zone_TXT");
    mTabella->verticalHeader()->setVisible(false);

    auto* divisore = new QSplitter(Qt::Vertical, this);
    divisore->setObjectName("Splitter1");
    divisore->addWidget(mDisegnoScr);
    divisore->addWidget(mTabella);
    divisore->setStretchFactor(0, 3);
    divisore->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barraStrumenti);
    layout->addWidget(divisore, 1);

    mMenuZone = new QMenu(this);
    mMenuZone->setObjectName("Menu_Zone_MEN");
    QAction* elimina = mMenuZone->addAction("Delete zone");
    elimina->setObjectName("Elimina_Zona_MEN");
    connect(elimina, &QAction::triggered, this, &TDettaglioAree::Elimina_Zona_MENClick);
    QAction* ridimensiona = mMenuZone->addAction("Set dimension");
    ridimensiona->setObjectName("Ridimensiona_Zona_MEN");
    connect(ridimensiona, &QAction::triggered, this, &TDettaglioAree::Ridimensiona_Zona_MENClick);
}

TDettaglioAree::~TDettaglioAree() = default;

void TDettaglioAree::setSessione(Sessione* sessione)
{
    mSessione = sessione;
    if (mProprieta) mProprieta->setSessione(sessione);
    if (!mSessione) return;
    scriviCampi();
    ridisegnaZone();
    mostraTabella();
}

void TDettaglioAree::setDialoghi(Dialoghi& dialoghi)
{
    mDialoghi = &dialoghi;
    if (mProprieta) mProprieta->setDialoghi(dialoghi);
}

void TDettaglioAree::setProprieta(TDettaglioAree_Proprieta* proprieta)
{
    mProprieta = proprieta;
    if (!mProprieta) return;
    mProprieta->setSessione(mSessione);
    mProprieta->setDialoghi(*mDialoghi);
    connect(mProprieta, &TDettaglioAree_Proprieta::zonaModificata, this, &TDettaglioAree::zonaModificata,
            Qt::UniqueConnection);
}

void TDettaglioAree::mostraDaMenu(const QString& latoArea, const QString& scala)
{
    mLatoArea->setText(latoArea);
    mScala->setText(scala);
    // The dataset's time step is a better proposal than the default the field still holds.
    if (mSessione && !mSessione->Dataset.Istanti.empty() && mDeltaTempo->text() == "1") {
        const double passo = passoDataset(mSessione->Dataset.Istanti);
        if (passo > 0) mDeltaTempo->setText(QString::fromStdString(NumberFormat::formatGeneral(passo, mSessione->Formato)));
    }
    if (mSessione) {
        leggiCampi();
        ridisegnaZone();
        mostraTabella();
    }
    show();
    raise();
    activateWindow();
}

QWidget* TDettaglioAree::formaZona(int k) const
{
    return k >= 0 && size_t(k) < mGrafiche.size() ? mGrafiche[size_t(k)].Forma : nullptr;
}

QLabel* TDettaglioAree::etichettaZona(int k) const
{
    return k >= 0 && size_t(k) < mGrafiche.size() ? mGrafiche[size_t(k)].Etichetta : nullptr;
}

bool TDettaglioAree::esegui(const std::function<void()>& comando)
{
    if (!mSessione) return false;
    leggiCampi();
    Interazione* precedente = mSessione->Ui;
    mSessione->Ui = mInterazione.get();
    return eseguiConAvviso(*mDialoghi, {this, windowTitle()}, comando, [&] { mSessione->Ui = precedente; });
}

QString TDettaglioAree::chiediFileApertura(const QString& titolo, const QString& filtro, const QString& estensione)
{
    RichiestaFile richiesta;
    richiesta.Titolo = titolo;
    richiesta.Filtro = filtro;
    richiesta.Suffisso = estensione;
    return mDialoghi->apriFile(this, richiesta).value_or(QString());
}

QString TDettaglioAree::chiediFileSalvataggio(const QString& titolo, const QString& filtro, const QString& estensione)
{
    RichiestaFile richiesta;
    richiesta.Titolo = titolo;
    richiesta.Filtro = filtro;
    richiesta.Suffisso = estensione;
    return mDialoghi->salvaFile(this, richiesta).value_or(QString());
}

void TDettaglioAree::mostraMessaggio(const QString& testo)
{
    mDialoghi->messaggio(this, QMessageBox::Information, windowTitle(), testo);
}

void TDettaglioAree::leggiCampi()
{
    if (!mSessione) return;
    mSessione->CampiZone.LatoArea_TXT = mLatoArea->text().toStdString();
    mSessione->CampiZone.scala_TXT = mScala->text().toStdString();
    mSessione->CampiZone.deltaTempo_TXT = mDeltaTempo->text().toStdString();
    mSessione->CampiZone.AnalizzaFlussi = mFlussi->isChecked();
}

void TDettaglioAree::scriviCampi()
{
    if (!mSessione) return;
    const CampiDettaglioAree campi = mSessione->CampiZone;
    mLatoArea->setText(QString::fromStdString(campi.LatoArea_TXT));
    mScala->setText(QString::fromStdString(campi.scala_TXT));
    mDeltaTempo->setText(QString::fromStdString(campi.deltaTempo_TXT));
    mFlussi->setChecked(campi.AnalizzaFlussi);
}

void TDettaglioAree::creaGrafica(int k)
{
    Grafica g{new FormaZona(this, mTela), new EtichettaZona(this, mTela)};
    mGrafiche.insert(mGrafiche.begin() + k, g);
    mostraGrafica(k, 3);
    g.Forma->show();
    g.Etichetta->show();
    g.Forma->raise();
    g.Etichetta->raise();
}

void TDettaglioAree::mostraGrafica(int k, int scostamentoEtichetta)
{
    const Zona& z = mSessione->Zone[size_t(k)];
    const Grafica& g = mGrafiche[size_t(k)];
    const QString nome = QString::fromStdString(z.Nome);
    g.Forma->setGeometry(z.X, z.Y, z.Larghezza, z.Altezza);
    g.Forma->setToolTip(nome);
    g.Etichetta->setText(nome);
    // The whole name shows, also on a zone narrower than it.
    const QSize testo = g.Etichetta->sizeHint();
    g.Etichetta->setGeometry(z.X + scostamentoEtichetta, z.Y + scostamentoEtichetta,
                             std::max(z.Larghezza, testo.width()), std::max(z.Altezza, testo.height()));
}

void TDettaglioAree::eliminaGrafica(int k)
{
    Grafica g = mGrafiche[size_t(k)];
    mGrafiche.erase(mGrafiche.begin() + k);
    // Deleted later: the press that opened the pop-up may still be on its way.
    g.Forma->hide();
    g.Etichetta->hide();
    g.Forma->deleteLater();
    g.Etichetta->deleteLater();
}

void TDettaglioAree::ridisegnaZone()
{
    if (!mSessione) return;
    const auto& zone = mSessione->Zone;
    while (mGrafiche.size() > zone.size()) eliminaGrafica(int(mGrafiche.size()) - 1);
    while (mGrafiche.size() < zone.size()) creaGrafica(int(mGrafiche.size()));
    for (size_t k = 0; k < zone.size(); ++k) mostraGrafica(int(k), 3);
}

void TDettaglioAree::posizionaForme()
{
    if (!mSessione || mSessione->Zone.size() != mGrafiche.size()) return;
    for (size_t k = 0; k < mGrafiche.size(); ++k) {
        const Zona& z = mSessione->Zone[k];
        mGrafiche[k].Forma->setGeometry(z.X, z.Y, z.Larghezza, z.Altezza);
    }
}

void TDettaglioAree::mostraTabella()
{
    if (!mSessione) return;
    const TabellaZone& t = mSessione->Tabella_Zone_TXT;
    mTabella->clear();
    mTabella->setColumnCount(17);
    QStringList titoli;
    for (size_t c = 0; c < 17; ++c)
        titoli << (!t.empty() && c < t[0].size() ? QString::fromStdString(t[0][c]) : QString());
    mTabella->setHorizontalHeaderLabels(titoli);
    mTabella->setRowCount(t.empty() ? 0 : int(t.size()) - 1);
    for (size_t r = 1; r < t.size(); ++r)
        for (size_t c = 0; c < t[r].size() && c < 17; ++c)
            mTabella->setItem(int(r) - 1, int(c), new QTableWidgetItem(QString::fromStdString(t[r][c])));
    // Every heading shows whole, and so do the result rows, up to half the window.
    mTabella->resizeColumnsToContents();
    if (auto* divisore = qobject_cast<QSplitter*>(mTabella->parentWidget()); divisore && mTabella->rowCount() > 0) {
        const int serve = mTabella->horizontalHeader()->height() + 2 * mTabella->frameWidth() +
                          mTabella->verticalHeader()->length() + mTabella->horizontalScrollBar()->sizeHint().height();
        const QList<int> dimensioni = divisore->sizes();
        const int totale = dimensioni.value(0) + dimensioni.value(1);
        const int tabella = std::min(serve, totale / 2);
        if (totale > 0 && dimensioni.value(1) < tabella) divisore->setSizes({totale - tabella, tabella});
    }
}

int TDettaglioAree::indiceGrafica(QWidget* w) const
{
    for (size_t k = 0; k < mGrafiche.size(); ++k)
        if (mGrafiche[k].Forma == w || mGrafiche[k].Etichetta == w) return int(k);
    return -1;
}

void TDettaglioAree::ShapeMouseDown(QWidget* sender, Qt::MouseButton button, const QPoint& posizioneGlobale)
{
    if (!mSessione) return;
    int k = indiceGrafica(sender);
    if (k < 0 || size_t(k) >= mSessione->Zone.size()) return;
    ZonaSelezionata = QString::fromStdString(mSessione->Zone[size_t(k)].Nome);
    if (button == Qt::RightButton) mMenuZone->popup(posizioneGlobale);
}

void TDettaglioAree::ShapeMouseMove(QWidget* sender, Qt::MouseButtons buttons, const QPoint& posizione)
{
    if (!mSessione || !(buttons & Qt::LeftButton)) return;
    int k = indiceGrafica(sender);
    if (k < 0 || size_t(k) >= mSessione->Zone.size()) return;
    Zona& z = mSessione->Zone[size_t(k)];
    // The pointer in drawing pixels: where the sender stands plus the position inside it.
    trascinaZona(z, sender->x() + posizione.x(), sender->y() + posizione.y(), mSessione->Formato);
    mGrafiche[size_t(k)].Forma->move(z.X, z.Y);
    int primo = trovaZona(mSessione->Zone, z.Nome);
    if (primo >= 0) mGrafiche[size_t(primo)].Etichetta->move(z.X + 3, z.Y + 3);
}

void TDettaglioAree::ImpostaAnalisiPrecedente_IMGClick()
{
    mostraMessaggio(QString::fromUtf8(MessaggioAnalisiPrecedente));
    const QString file = chiediFileApertura("Open the grid network picture", "Grid network (*.png)", "png");
    if (file.isEmpty()) return;
    esegui([&] {
        impostaAnalisiPrecedente(*mSessione, file.toStdString());
        QImage immagine(file);
        if (immagine.isNull()) throw std::runtime_error("Cannot load the image '" + file.toStdString() + "'");
        mDisegno->setPixmap(QPixmap::fromImage(immagine));
        mDisegno->setGeometry(0, 0, immagine.width(), immagine.height());
        mTela->resize(immagine.width(), immagine.height());
    });
}

void TDettaglioAree::ImportaZone_IMGClick()
{
    const QString file = chiediFileApertura("Import zones", "Network zones (*.zon)", "zon");
    esegui([&] {
        importaZone(*mSessione, file.isEmpty() ? std::nullopt : std::optional<std::string>(file.toStdString()));
    });
    scriviCampi();
    ridisegnaZone();
}

void TDettaglioAree::SalvaZone_IMGClick()
{
    const QString file = chiediFileSalvataggio("Save zones", "Network zones (*.zon)", "zon");
    if (file.isEmpty()) return;
    if (esegui([&] { salvaZone(*mSessione, file.toStdString()); })) annunciaSalvataggio("Zones", file);
    ridisegnaZone();
}

void TDettaglioAree::EliminaTutteLeZone_IMGClick()
{
    if (!mSessione) return;
    eliminaTutteLeZone(*mSessione);
    ridisegnaZone();
}

void TDettaglioAree::AggiungiZona_IMGClick()
{
    esegui([&] {
        const int larghezza = mDisegnoScr->viewport()->width();
        const int scrollX = mDisegnoScr->horizontalScrollBar()->value();
        const int scrollY = mDisegnoScr->verticalScrollBar()->value();
        int k = aggiungiZona(*mSessione, oraCorrente(), larghezza, scrollX, scrollY);
        creaGrafica(k);
        // Until the next snap or drag the label stands 13 pixels from the top.
        const float sinistra = bordoSinistroNuovaZona(larghezza, scrollX) + 3.0f;
        mGrafiche[size_t(k)].Etichetta->move(int(std::nearbyint(sinistra)), 13);
    });
}

void TDettaglioAree::RettificaZone_IMGClick()
{
    esegui([&] { applicaRettificaZone(*mSessione); });
    ridisegnaZone();
}

void TDettaglioAree::AnalizzaZone_IMGClick()
{
    if (mAnalisiInCorso) return;
    mAnalisiInCorso = true;
    esegui([&] { analizzaZone(*mSessione); });
    mAnalisiInCorso = false;
    mStato->clear();
    mostraTabella();
    ridisegnaZone();
}

void TDettaglioAree::SalvaTabella_IMGClick()
{
    const QString file = chiediFileSalvataggio("Save the zone table", "Tabella come testo tabulato (*.txt)", "txt");
    if (file.isEmpty()) return;
    if (esegui([&] { salvaTabellaZone(*mSessione, file.toStdString()); })) annunciaSalvataggio("Zone table", file);
}

void TDettaglioAree::EsportaPerStatistica_IMGClick()
{
    const QString file = chiediFileSalvataggio("Export the zone table for statistics", "Tabella per Statistica (*.txt)", "txt");
    if (file.isEmpty()) return;
    if (esegui([&] { esportaTabellaZone(*mSessione, file.toStdString()); }))
        annunciaSalvataggio("Zone table for statistics", file);
}

void TDettaglioAree::annunciaSalvataggio(const QString& cosa, const QString& file)
{
    mStato->setText(cosa + " saved to " + QDir::toNativeSeparators(file));
}

int TDettaglioAree::indiceZonaSelezionata()
{
    if (!mSessione) return -1;
    const int k = trovaZona(mSessione->Zone, ZonaSelezionata.toStdString());
    if (k < 0) mostraMessaggio("No zone is selected");
    return k;
}

void TDettaglioAree::Elimina_Zona_MENClick()
{
    const int k = indiceZonaSelezionata();
    if (k < 0) return;
    eliminaZona(*mSessione, ZonaSelezionata.toStdString());
    eliminaGrafica(k);
}

void TDettaglioAree::Ridimensiona_Zona_MENClick()
{
    const int k = indiceZonaSelezionata();
    if (k < 0) return;
    leggiCampi();
    if (!mProprieta) setProprieta(new TDettaglioAree_Proprieta(mMain, this));
    mProprieta->apri(k);
}

void TDettaglioAree::zonaModificata(int k)
{
    if (!mSessione || k < 0 || size_t(k) >= mSessione->Zone.size() || size_t(k) >= mGrafiche.size()) return;
    // The label exactly on the zone until the next snap or drag.
    mostraGrafica(k, 0);
}
