#include "ui/Confronto.h"

#include "analyses/ReportConfronto.h"
#include "ui/DialoghiQt.h"
#include "ui/EseguiConAvviso.h"

#include <QApplication>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QPushButton* pulsante(QWidget* parent, const char* nome, const QString& testo)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(nome);
    return b;
}

QLineEdit* campo(QWidget* parent, const char* nome)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    return e;
}

} // namespace

TConfronto::TConfronto(QWidget* parent) : QWidget(parent, Qt::Window), mDialoghi(&dialoghiQt())
{
    setObjectName("Confronto");
    setWindowTitle("Compare designs");
    resize(1100, 760);

    CartellaA_TXT = campo(this, "CartellaA_TXT");
    ReteA_TXT = campo(this, "ReteA_TXT");
    CartellaB_TXT = campo(this, "CartellaB_TXT");
    ReteB_TXT = campo(this, "ReteB_TXT");
    SfogliaA_BTN = pulsante(this, "SfogliaA_BTN", "Folder…");
    SfogliaReteA_BTN = pulsante(this, "SfogliaReteA_BTN", "Network…");
    SfogliaB_BTN = pulsante(this, "SfogliaB_BTN", "Folder…");
    SfogliaReteB_BTN = pulsante(this, "SfogliaReteB_BTN", "Network…");
    Tipo_LST = new QComboBox(this);
    Tipo_LST->setObjectName("Tipo_LST");
    Tipo_LST->addItems({"kestrel", "ssam", "fcd"});
    Esegui_BTN = pulsante(this, "Esegui_BTN", "Run");
    Ferma_BTN = pulsante(this, "Ferma_BTN", "Stop");
    Ferma_BTN->setEnabled(false);
    SalvaReport_BTN = pulsante(this, "SalvaReport_BTN", "Save report");
    SalvaReport_BTN->setEnabled(false);
    Avanzamento_PB = new QProgressBar(this);
    Avanzamento_PB->setObjectName("Avanzamento_PB");
    Stato_LBL = new QLabel(this);
    Stato_LBL->setObjectName("Stato_LBL");

    // The columns of Confronto.txt.
    Statistiche_TAB = new QTableWidget(int(NumeroMetriche), int(colonneConfronto().size()), this);
    Statistiche_TAB->setObjectName("Statistiche_TAB");
    QStringList intestazioni;
    for (const std::string& c : colonneConfronto()) intestazioni << qs(c);
    Statistiche_TAB->setHorizontalHeaderLabels(intestazioni);
    Statistiche_TAB->verticalHeader()->setVisible(false);
    Statistiche_TAB->setEditTriggers(QAbstractItemView::NoEditTriggers);

    Metrica_LST = new QComboBox(this);
    Metrica_LST->setObjectName("Metrica_LST");
    for (const std::string& n : nomiMetriche()) Metrica_LST->addItem(qs(n));
    Grafico = new QChartView(new QChart(), this);
    Grafico->setObjectName("Grafico");
    Grafico->setMinimumHeight(260);

    // One row per design: its folder and its network.
    auto* griglia = new QGridLayout();
    const std::array<std::array<QWidget*, 6>, 2> righe{{
        {new QLabel("Design A folder", this), CartellaA_TXT, SfogliaA_BTN, new QLabel("network", this), ReteA_TXT,
         SfogliaReteA_BTN},
        {new QLabel("Design B folder", this), CartellaB_TXT, SfogliaB_BTN, new QLabel("network", this), ReteB_TXT,
         SfogliaReteB_BTN},
    }};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c) griglia->addWidget(righe[size_t(r)][size_t(c)], r, c);
    auto* comandi = new QHBoxLayout();
    comandi->addWidget(new QLabel("Trajectories", this));
    comandi->addWidget(Tipo_LST);
    comandi->addWidget(Esegui_BTN);
    comandi->addWidget(Ferma_BTN);
    comandi->addWidget(Avanzamento_PB, 1);
    comandi->addWidget(SalvaReport_BTN);
    auto* metrica = new QHBoxLayout();
    metrica->addWidget(new QLabel("Box plot of", this));
    metrica->addWidget(Metrica_LST, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(griglia);
    v->addLayout(comandi);
    v->addWidget(Stato_LBL);
    v->addWidget(Statistiche_TAB, 1);
    v->addLayout(metrica);
    v->addWidget(Grafico, 1);

    sceltaCartella = [this](const QString& titolo, const QString& iniziale) {
        return QFileDialog::getExistingDirectory(this, titolo, iniziale);
    };
    auto sfoglia = [this](QLineEdit* destinazione, bool cartella, const QString& titolo) {
        QString scelto;
        if (cartella) {
            scelto = sceltaCartella(titolo, destinazione->text());
        } else {
            RichiestaFile r;
            r.Titolo = titolo;
            r.Filtro = "file di testo (*.txt);;All files (*)";
            if (const auto file = mDialoghi->apriFile(this, r)) scelto = *file;
        }
        if (!scelto.isEmpty()) destinazione->setText(scelto);
    };
    connect(SfogliaA_BTN, &QPushButton::clicked, this, [this, sfoglia] { sfoglia(CartellaA_TXT, true, "Design A folder"); });
    connect(SfogliaB_BTN, &QPushButton::clicked, this, [this, sfoglia] { sfoglia(CartellaB_TXT, true, "Design B folder"); });
    connect(SfogliaReteA_BTN, &QPushButton::clicked, this, [this, sfoglia] { sfoglia(ReteA_TXT, false, "Design A network"); });
    connect(SfogliaReteB_BTN, &QPushButton::clicked, this, [this, sfoglia] { sfoglia(ReteB_TXT, false, "Design B network"); });
    connect(Esegui_BTN, &QPushButton::clicked, this, &TConfronto::Esegui_BTNClick);
    connect(Ferma_BTN, &QPushButton::clicked, this, &TConfronto::Ferma_BTNClick);
    connect(SalvaReport_BTN, &QPushButton::clicked, this, &TConfronto::SalvaReport_BTNClick);
    connect(Metrica_LST, &QComboBox::currentIndexChanged, this, &TConfronto::Metrica_LSTChange);
}

TConfronto::~TConfronto() = default;

OpzioniConfronto TConfronto::opzioni() const
{
    OpzioniConfronto o;
    o.CartellaA = CartellaA_TXT->text().toStdString();
    o.ReteA = ReteA_TXT->text().toStdString();
    o.CartellaB = CartellaB_TXT->text().toStdString();
    o.ReteB = ReteB_TXT->text().toStdString();
    o.Tipo = Tipo_LST->currentText().toStdString();
    return o;
}

void TConfronto::Esegui_BTNClick()
{
    if (mInCorso) return;
    mInCorso = true;
    // A session of its own: the main window's dataset and results stay as they are.
    mSessione = std::make_unique<Sessione>();
    if (mPrincipale) {
        mSessione->Campi = mPrincipale->Campi;
        mSessione->Classi = mPrincipale->Classi;
    }
    mSessione->Ui = this;
    mRisultato.reset();
    Esegui_BTN->setEnabled(false);
    SalvaReport_BTN->setEnabled(false);
    Ferma_BTN->setEnabled(true);
    auto comando = [this] {
        RisultatoConfronto r = eseguiConfronto(*mSessione, opzioni());
        if (r.Interrotto)
            Stato_LBL->setText("Stopped by the user: nothing was compared");
        else
            mRisultato = std::move(r);
    };
    auto poi = [this] {
        Ferma_BTN->setEnabled(false);
        Esegui_BTN->setEnabled(true);
        mInCorso = false;
        if (mRisultato) {
            Stato_LBL->setText(QString("Compared %1 datasets").arg(mRisultato->Dataset.size()) +
                               (mRisultato->Saltati.empty()
                                    ? QString()
                                    : QString(", %1 left out (unreadable)").arg(mRisultato->Saltati.size())));
            SalvaReport_BTN->setEnabled(true);
        }
        riempiTabella();
        Metrica_LSTChange(Metrica_LST->currentIndex());
    };
    eseguiConAvviso(*mDialoghi, {this, windowTitle()}, comando, poi);
}

void TConfronto::Ferma_BTNClick()
{
    if (mSessione) mSessione->Campi.FermaAnalisi = true;
}

void TConfronto::SalvaReport_BTNClick()
{
    if (!mRisultato) return;
    const QString cartella = sceltaCartella("Save report into", qs(cartellaUscitaConfronto(opzioni())));
    if (cartella.isEmpty()) return;
    eseguiConAvviso(*mDialoghi, {this, windowTitle()}, [&] {
        scriviConfronto(*mRisultato, cartella.toStdString());
        scriviReportConfronto(*mRisultato, cartella.toStdString());
        Stato_LBL->setText("Report saved in " + cartella);
    });
}

void TConfronto::riempiTabella()
{
    Statistiche_TAB->clearContents();
    if (!mRisultato) return;
    // The same text as Confronto.txt, so the window and the file agree to the digit.
    const std::vector<std::string> righe = righeConfronto(*mRisultato);
    for (size_t i = 1; i < righe.size(); ++i) {
        const std::vector<std::string> campi = NumberFormat::splitFields(righe[i]);
        for (size_t c = 0; c < campi.size() && c < size_t(Statistiche_TAB->columnCount()); ++c)
            Statistiche_TAB->setItem(int(i - 1), int(c), new QTableWidgetItem(qs(campi[c])));
    }
    Statistiche_TAB->resizeColumnsToContents();
}

void TConfronto::Metrica_LSTChange(int indice)
{
    QChart* chart = Grafico->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* asse : chart->axes()) chart->removeAxis(asse);
    if (!mRisultato || indice < 0 || size_t(indice) >= NumeroMetriche) return;
    auto* serie = new QBoxPlotSeries();
    const BoxDesign box = riassuntiBox(*mRisultato, size_t(indice));
    for (size_t d = 0; d < box.size(); ++d) {
        const RiassuntoBox& b = box[d];
        if (b.Vuoto) continue;
        serie->append(new QBoxSet(b.BaffoInf, b.Q1, b.Mediana, b.Q3, b.BaffoSup, d == 0 ? "Design A" : "Design B"));
    }
    chart->addSeries(serie);
    chart->createDefaultAxes();
    chart->setTitle(Metrica_LST->itemText(indice));
    chart->legend()->hide();
}

void TConfronto::setRange(long long minimum, long long maximum)
{
    Avanzamento_PB->setRange(int(std::max<long long>(minimum, INT32_MIN)), int(std::min<long long>(maximum, INT32_MAX)));
}

void TConfronto::setPosition(long long position)
{
    Avanzamento_PB->setValue(int(std::clamp<long long>(position, INT32_MIN, INT32_MAX)));
}

void TConfronto::processEvents() { QApplication::processEvents(); }

void TConfronto::stato(const std::string& text)
{
    Stato_LBL->setText(qs(text));
    QApplication::processEvents();
}
