#include "ui/Frequenz.h"
#include "analyses/NomiFile.h"
#include "analyses/Sessione.h"
#include "maps/GraficoFrequenze.h"
#include "base/NumberFormat.h"
#include "ui/Componenti.h"
#include "ui/DialoghiQt.h"
#include "ui/EseguiConAvviso.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

/// Reaches the user through this window: its message boxes belong to it, not to the main
/// window, which would come in front of it. Progress and the rest go to the session's.
class InterazioneFinestra : public Interazione {
public:
    InterazioneFinestra(QWidget* finestra, Dialoghi& dialoghi, Interazione& altro)
        : mFinestra(finestra), mDialoghi(dialoghi), mAltro(altro)
    {
    }
    void messaggio(const std::string& text) override
    {
        mDialoghi.messaggio(mFinestra, QMessageBox::Information, mFinestra->windowTitle(), qs(text));
    }
    void setRange(long long minimo, long long massimo) override { mAltro.setRange(minimo, massimo); }
    void setPosition(long long posizione) override { mAltro.setPosition(posizione); }
    void processEvents() override { mAltro.processEvents(); }
    void stato(const std::string& text) override { mAltro.stato(text); }

private:
    QWidget* mFinestra;
    Dialoghi& mDialoghi;
    Interazione& mAltro;
};

/// Axis labels with the decimal separator in use, in plain notation, with as many decimals as
/// the tick step needs.
void formattaAsse(QValueAxis* asse, double minimo, double massimo)
{
    const double passo = (massimo - minimo) / std::max(1, asse->tickCount() - 1);
    int decimali = 0;
    if (passo > 0 && std::isfinite(passo)) decimali = std::clamp(int(std::ceil(-std::log10(passo))), 0, 6);
    asse->setLabelFormat(QString("%.%1f").arg(decimali));
}


} // namespace

TFrequenze::TFrequenze(TMenuGEN* /*mainWindow*/, QWidget* parent)
    : QWidget(parent, Qt::Window), mDialoghi(&dialoghiQt())
{
    setObjectName("TFrequenze");
    setWindowTitle("Frequency");
    resize(900, 600);

    Apri_BTN = bottone(this, "Apri_BTN", "Open frequencies dataset");
    Analisi_BTN = bottone(this, "Analisi_BTN", "Analyze");
    SoglieUniformi_BTN = bottone(this, "SoglieUniformi_BTN", "Uniform thresholds");
    SoglieBase_BNT = bottone(this, "SoglieBase_BNT", "Default thresholds");
    Aggiungi_BTN = bottone(this, "Aggiungi_BTN", "Add row");
    EliminaRiga_BTN = bottone(this, "EliminaRiga_BTN", "Delete row");
    Pulisci_BTN = bottone(this, "Pulisci_BTN", "Clean table");
    Copia_BTN = bottone(this, "Copia_BTN", "Copy table");
    connect(Apri_BTN, &QPushButton::clicked, this, &TFrequenze::Apri_BTNClick);
    connect(Analisi_BTN, &QPushButton::clicked, this, &TFrequenze::Analisi_BTNClick);
    connect(SoglieUniformi_BTN, &QPushButton::clicked, this, &TFrequenze::SoglieUniformi_BTNClick);
    connect(SoglieBase_BNT, &QPushButton::clicked, this, &TFrequenze::SoglieBase_BNTClick);
    connect(Aggiungi_BTN, &QPushButton::clicked, this, &TFrequenze::Aggiungi_BTNClick);
    connect(EliminaRiga_BTN, &QPushButton::clicked, this, &TFrequenze::EliminaRiga_BTNClick);
    connect(Pulisci_BTN, &QPushButton::clicked, this, &TFrequenze::Pulisci_BTNClick);
    connect(Copia_BTN, &QPushButton::clicked, this, &TFrequenze::Copia_BTNClick);

    Min_TXT = new QLineEdit("0", this);
    Min_TXT->setObjectName("Min_TXT");
    Max_TXT = new QLineEdit("0", this);
    Max_TXT->setObjectName("Max_TXT");

    Soglie_TAB = new QTableWidget(0, 3, this);
    Soglie_TAB->setObjectName("Soglie_TAB");
    Soglie_TAB->setHorizontalHeaderLabels({"Frequenza", "% Frequenza", "Soglia"});
    Soglie_TAB->horizontalHeader()->setStretchLastSection(true);
    Soglie_TAB->setSelectionMode(QAbstractItemView::SingleSelection);

    Piramide_IMG = new QLabel(this);
    Piramide_IMG->setObjectName("Piramide_IMG");
    Piramide_IMG->setMinimumSize(200, 200);
    Piramide_IMG->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Piramide_IMG->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Piramide_IMG->setStyleSheet("background: white");

    LineaGRF = new QLineSeries;
    LineaGRF->setObjectName("LineaGRF");
    LineaGRF->setName("Frequency");
    LineaGRF->setPen(QPen(QColor::fromRgb(kColoreLineaFrequenze), 2));
    auto* chart = new QChart;
    chart->setTitle("Frequency");
    // The labels follow the session's separator (see mostraStato); no group separators.
    chart->setLocalizeNumbers(true);
    chart->legend()->hide();
    chart->addSeries(LineaGRF);
    mAsseX = new QValueAxis;
    mAsseX->setTitleText("Values");
    mAsseY = new QValueAxis;
    mAsseY->setTitleText("Frequency");
    for (QValueAxis* asse : {mAsseX, mAsseY}) {
        asse->setTickCount(5);
        formattaAsse(asse, asse->min(), asse->max());
    }
    chart->addAxis(mAsseX, Qt::AlignBottom);
    chart->addAxis(mAsseY, Qt::AlignLeft);
    LineaGRF->attachAxis(mAsseX);
    LineaGRF->attachAxis(mAsseY);
    Grafico = new QChartView(chart, this);
    Grafico->setObjectName("Grafico");
    Grafico->setMinimumHeight(200);

    Salva_MEN = new QMenu(this);
    Salva_MEN->setObjectName("Salva_MEN");
    QAction* grafici = Salva_MEN->addAction("Salva Grafici", this, &TFrequenze::Salva_Grafici_MEMClick);
    grafici->setObjectName("Salva_Grafici_MEM");
    QAction* tabella = Salva_MEN->addAction("Salva Tabella", this, &TFrequenze::Salva_Tabella_MEMClick);
    tabella->setObjectName("Salva_Tabella_MEM");
    QAction* tutto = Salva_MEN->addAction("Salva Tutto", this, &TFrequenze::Salva_Tutto_MEMClick);
    tutto->setObjectName("Salva_Tutto_MEM");
    for (QWidget* w : {static_cast<QWidget*>(Soglie_TAB), static_cast<QWidget*>(Piramide_IMG)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& p) { Salva_MEN->popup(w->mapToGlobal(p)); });
    }

    auto* bottoni = new QGridLayout;
    QPushButton* elenco[] = {Apri_BTN,       Analisi_BTN,     SoglieUniformi_BTN, SoglieBase_BNT,
                             Aggiungi_BTN,   EliminaRiga_BTN, Pulisci_BTN,        Copia_BTN};
    for (int i = 0; i < 8; ++i) bottoni->addWidget(elenco[i], i / 4, i % 4);
    auto* campi = new QFormLayout;
    campi->addRow("Min", Min_TXT);
    campi->addRow("Max", Max_TXT);

    auto* destra = new QWidget(this);
    auto* colonna = new QVBoxLayout(destra);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addLayout(bottoni);
    colonna->addLayout(campi);
    colonna->addWidget(Soglie_TAB, 1);
    colonna->addWidget(Grafico, 2);

    auto* divisore = new QSplitter(Qt::Horizontal, this);
    divisore->setObjectName("Frequenze_SPL");
    divisore->addWidget(Piramide_IMG);
    divisore->addWidget(destra);
    divisore->setStretchFactor(0, 2);
    divisore->setStretchFactor(1, 3);
    divisore->setSizes({360, 540});
    Stato_LBL = new QLabel(this);
    Stato_LBL->setObjectName("Stato_LBL");
    Stato_LBL->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(divisore, 1);
    layout->addWidget(Stato_LBL);

    // Every threshold row shows without scrolling.
    Soglie_TAB->setMinimumHeight(Soglie_TAB->horizontalHeader()->sizeHint().height() +
                                 int(mStato.Soglie_TAB.size()) * Soglie_TAB->verticalHeader()->defaultSectionSize() +
                                 2 * Soglie_TAB->frameWidth() + 2);
    // The default thresholds are in place, so that "Analyze" works at once.
    soglieBaseFrequenze(mStato);
    mostraStato();
}

void TFrequenze::usaVirgola()
{
    if (mSessione) mSessione->Formato = NumberFormat::Comma;
    mStato.Formato = NumberFormat::Comma;
}

void TFrequenze::leggiCampi()
{
    // The window works in the format the session is in; opening a dataset switches both.
    if (mSessione) mStato.Formato = mSessione->Formato;
    mStato.Min_TXT = Min_TXT->text().toStdString();
    mStato.Max_TXT = Max_TXT->text().toStdString();
    const int n = Soglie_TAB->rowCount();
    mStato.Soglie_TAB.assign(size_t(n), RigaSoglia{});
    auto testo = [this](int r, int c) {
        const QTableWidgetItem* it = Soglie_TAB->item(r, c);
        return it ? it->text().toStdString() : std::string();
    };
    for (int r = 0; r < n; ++r)
        mStato.Soglie_TAB[size_t(r)] = {testo(r, 0), testo(r, 1), testo(r, 2)};
}

void TFrequenze::mostraStato()
{
    QLocale locale = mStato.Formato == NumberFormat::Comma ? QLocale(QLocale::Italian) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    Grafico->chart()->setLocale(locale);
    Min_TXT->setText(qs(mStato.Min_TXT));
    Max_TXT->setText(qs(mStato.Max_TXT));
    Soglie_TAB->setRowCount(int(mStato.Soglie_TAB.size()));
    for (int r = 0; r < Soglie_TAB->rowCount(); ++r) {
        const RigaSoglia& riga = mStato.Soglie_TAB[size_t(r)];
        const std::string* celle[] = {&riga.Frequenza, &riga.PercentualeFrequenza, &riga.Soglia};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* it = Soglie_TAB->item(r, c);
            if (!it) Soglie_TAB->setItem(r, c, it = new QTableWidgetItem);
            it->setText(qs(*celle[c]));
        }
    }
    if (!mStato.Piramide_IMG.isNull()) Piramide_IMG->setPixmap(QPixmap::fromImage(mStato.Piramide_IMG));
}

void TFrequenze::riempiGrafico()
{
    const auto& x = mStato.ValoriFrequenze;
    const auto& y = mStato.ConteggiFrequenze;
    QList<QPointF> punti;
    punti.reserve(qsizetype(x.size()));
    for (size_t i = 0; i < x.size(); ++i) punti.append(QPointF(x[i], y[i]));
    LineaGRF->clear();
    LineaGRF->replace(punti);
    const AssiGrafico assi = assiGraficoFrequenze(x, y);
    mAsseX->setRange(assi.XMin, assi.XMax);
    mAsseY->setRange(assi.YMin, assi.YMax);
    formattaAsse(mAsseX, assi.XMin, assi.XMax);
    formattaAsse(mAsseY, assi.YMin, assi.YMax);
}

void TFrequenze::esegui(const std::function<void()>& comando)
{
    eseguiConAvviso(*mDialoghi, {this, windowTitle()}, comando);
}

std::optional<std::string> TFrequenze::chiediFile(const std::string& estensione, const std::string& filtro,
                                                  const std::string& nome)
{
    // The dialog belongs to this window, in the dataset's folder as the main window's does.
    RichiestaFile richiesta;
    // "desc|*.ext" as the toolkit writes it: "desc (*.ext)".
    const QStringList parti = qs(filtro).split('|');
    richiesta.Filtro = parti.size() == 2 ? parti[0] + " (" + parti[1] + ")" : qs(filtro);
    richiesta.Suffisso = qs(estensione).remove(0, estensione.starts_with('.') ? 1 : 0);
    if (mSessione) richiesta.Cartella = qs(mSessione->Dataset.CartellaDataset);
    richiesta.NomeProposto = qs(nome);
    const std::optional<QString> scelto = mDialoghi->salvaFile(this, richiesta);
    if (!scelto) return std::nullopt;
    return scelto->toStdString();
}

void TFrequenze::Apri_BTNClick()
{
    usaVirgola();
    RichiestaFile richiesta;
    richiesta.Titolo = "Open frequencies dataset";
    richiesta.Filtro = "Tabella delle frequenze (*.txt)";
    richiesta.Suffisso = "txt";
    if (const auto file = mDialoghi->apriFile(this, richiesta)) apriFile(*file);
}

void TFrequenze::apriFile(const QString& path)
{
    esegui([&] {
        usaVirgola();
        leggiCampi();
        InterazioneFinestra ui(this, *mDialoghi, mSessione ? *mSessione->Ui : interazioneNulla());
        apriFrequenze(mStato, path.toStdString(), ui);
        riempiGrafico();
        mostraStato();
    });
}

void TFrequenze::Analisi_BTNClick()
{
    esegui([&] {
        leggiCampi();
        analizzaFrequenze(mStato, std::max(Piramide_IMG->width(), 1), std::max(Piramide_IMG->height(), 1));
        mostraStato();
    });
}

void TFrequenze::SoglieUniformi_BTNClick()
{
    esegui([&] {
        leggiCampi();
        soglieUniformiFrequenze(mStato);
        mostraStato();
    });
}

void TFrequenze::SoglieBase_BNTClick()
{
    leggiCampi();
    soglieBaseFrequenze(mStato);
    mostraStato();
}

void TFrequenze::Aggiungi_BTNClick()
{
    leggiCampi();
    aggiungiRigaFrequenze(mStato);
    mostraStato();
}

void TFrequenze::EliminaRiga_BTNClick()
{
    // The selected row, or the row of the current cell when nothing is selected.
    const QList<QTableWidgetItem*> scelti = Soglie_TAB->selectedItems();
    const int riga = !scelti.isEmpty() ? scelti.first()->row() : Soglie_TAB->currentRow();
    leggiCampi();
    eliminaRigaFrequenze(mStato, riga);
    mostraStato();
}

void TFrequenze::Pulisci_BTNClick()
{
    leggiCampi();
    pulisciTabellaFrequenze(mStato);
    mostraStato();
}

void TFrequenze::Copia_BTNClick()
{
    leggiCampi();
    QGuiApplication::clipboard()->setText(qs(testoTabellaFrequenze(mStato)));
}

void TFrequenze::mostraSalvati(const std::vector<std::string>& file)
{
    QStringList nomi;
    for (const std::string& f : file) nomi << QFileInfo(qs(f)).fileName();
    const QString cartella = file.empty() ? QString() : QFileInfo(qs(file.front())).absolutePath();
    Stato_LBL->setText(QString("Saved %1 in %2").arg(nomi.join(", "), QDir::toNativeSeparators(cartella)));
}

void TFrequenze::Salva_Grafici_MEMClick()
{
    esegui([&] {
        const auto nome = chiediFile(".png", "Immagine PNG|*.png", "Grafico");
        if (!nome) return;
        salvaGraficiFrequenze(mStato, *nome, Grafico->width(), Grafico->height());
        mostraSalvati({filePiramideFrequenze(*nome), fileGraficoFrequenze(*nome)});
    });
}

void TFrequenze::Salva_Tabella_MEMClick()
{
    esegui([&] {
        leggiCampi();
        const auto nome = chiediFile(".txt", "Tabella|*.txt", "Soglie");
        if (!nome) return;
        salvaTabellaFrequenze(mStato, *nome);
        mostraSalvati({*nome});
    });
}

void TFrequenze::Salva_Tutto_MEMClick()
{
    esegui([&] {
        leggiCampi();
        const auto nome = chiediFile(".png", "Immagine PNG|*.png", "Grafico");
        if (!nome) return;
        salvaTuttoFrequenze(mStato, *nome, Grafico->width(), Grafico->height());
        mostraSalvati({filePiramideFrequenze(*nome), fileGraficoFrequenze(*nome), fileSoglieFrequenze(*nome)});
    });
}
