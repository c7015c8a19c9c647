// Layout of the main window: the regions, their components and the menus.
#include "ui/MenuGE.h"
#include "ui/TabellaCollisioniModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// A caption above an edit, as one small column of the top bar.
QLineEdit* campoEtichettato(QHBoxLayout* riga, const char* nome, const char* etichetta,
                            const char* testo, int larghezza)
{
    auto* colonna = new QVBoxLayout;
    colonna->setSpacing(1);
    auto* label = new QLabel(QString::fromUtf8(etichetta));
    label->setObjectName(QString(nome) + "_LAB");
    auto* edit = new QLineEdit(QString::fromUtf8(testo));
    edit->setObjectName(nome);
    edit->setFixedWidth(larghezza);
    label->setBuddy(edit);
    colonna->addWidget(label);
    colonna->addWidget(edit);
    riga->addLayout(colonna);
    return edit;
}

QCheckBox* casella(const char* nome, const char* testo, bool spuntata)
{
    auto* c = new QCheckBox(QString::fromUtf8(testo));
    c->setObjectName(nome);
    c->setChecked(spuntata);
    return c;
}

QLabel* immagine(const char* nome, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

/// A legend in front of its drawing; `trascinatore` sees the mouse moves that drag it.
QLabel* legenda(const char* nome, QWidget* parent, QObject* trascinatore)
{
    QLabel* l = immagine(nome, parent);
    l->setGeometry(8, 32, 100, 100);
    l->setCursor(Qt::OpenHandCursor);
    l->setToolTip(QObject::tr("Drag to move the legend"));
    l->installEventFilter(trascinatore);
    return l;
}

/// The hidden, ticked box a drawing keeps: the runs read it to know they draw there.
QCheckBox* casellaNascosta(const char* nome, QWidget* parent)
{
    auto* c = new QCheckBox(parent);
    c->setObjectName(nome);
    c->setChecked(true);
    c->hide();
    return c;
}

/// A scroll box over a drawing's area; the area takes the size of what it shows.
QScrollArea* scatolaDisegno(const char* nome, QWidget* area)
{
    auto* s = new QScrollArea;
    s->setObjectName(nome);
    area->resize(108, 132);
    s->setWidget(area);
    s->setWidgetResizable(false);
    return s;
}

QWidget* areaDisegno(const char* nome)
{
    auto* a = new QWidget;
    a->setObjectName(nome);
    return a;
}

}  // namespace

void TMenuGEN::creaComponenti()
{
    auto* centrale = new QWidget(this);
    centrale->setObjectName("Centrale");
    auto* verticale = new QVBoxLayout(centrale);
    verticale->setContentsMargins(0, 0, 0, 0);
    verticale->setSpacing(0);
    verticale->addWidget(creaBarraComandi());

    auto* orizzontale = new QSplitter(Qt::Horizontal);
    orizzontale->setObjectName("Splitter_Regioni");
    orizzontale->addWidget(creaPannelloSinistro());
    orizzontale->addWidget(creaDisegno());
    orizzontale->addWidget(creaRisultati());
    orizzontale->setStretchFactor(0, 0);
    orizzontale->setStretchFactor(1, 1);
    orizzontale->setStretchFactor(2, 0);
    // The left panel shows its option captions whole.
    const int sinistra = std::max(203, orizzontale->widget(0)->minimumWidth());
    orizzontale->setSizes({sinistra, 1138 - sinistra - 488, 488});

    creaTabella();
    auto* tabellaSplitter = new QSplitter(Qt::Vertical);
    tabellaSplitter->setObjectName("Splitter_Tabella");
    tabellaSplitter->addWidget(orizzontale);
    tabellaSplitter->addWidget(Tabella_TXT);
    tabellaSplitter->setStretchFactor(0, 1);
    tabellaSplitter->setStretchFactor(1, 0);
    tabellaSplitter->setSizes({360, 130});
    verticale->addWidget(tabellaSplitter, 1);
    setCentralWidget(centrale);

    DialogoApri = new QFileDialog(this);
    DialogoApri->setObjectName("DialogoApri");
    DialogoApri->setOption(QFileDialog::DontUseNativeDialog);
    DialogoApri->setAcceptMode(QFileDialog::AcceptOpen);
    DialogoApri->setFileMode(QFileDialog::ExistingFile);
    DialogoApri->setNameFilter(filtroQt("File di testo con le traiettorie|*.txt"));
    DialogoSalva = new QFileDialog(this);
    DialogoSalva->setObjectName("DialogoSalva");
    DialogoSalva->setOption(QFileDialog::DontUseNativeDialog);
    DialogoSalva->setAcceptMode(QFileDialog::AcceptSave);
    DialogoSalva->setFileMode(QFileDialog::AnyFile);

    statusBar()->setObjectName("Stato");
    Caricato_LAB = new QLabel;
    Caricato_LAB->setObjectName("Caricato_LAB");
    statusBar()->addWidget(Caricato_LAB, 1);
    creaMenu();
}

QWidget* TMenuGEN::creaBarraComandi()
{
    auto* contenuto = new QWidget;
    contenuto->setObjectName("Comandi_PAN");
    auto* riga = new QHBoxLayout(contenuto);
    riga->setContentsMargins(6, 2, 6, 2);
    riga->setSpacing(12);
    TempoDistrazione_TXT = campoEtichettato(riga, "TempoDistrazione_TXT", "Maximum distraction time [s]", "3", 160);
    Angolo_TXT = campoEtichettato(riga, "Angolo_TXT", "Angle", "15", 60);
    scala_TXT = campoEtichettato(riga, "scala_TXT", "Graphic drawing scale", "2", 120);
    LatoArea_TXT = campoEtichettato(riga, "LatoArea_TXT", "Grid size", "5", 60);
    LimiteEnergiaMinima_TXT = campoEtichettato(riga, "LimiteEnergiaMinima_TXT", "Min. energy threshold", "0", 120);

    auto* colonna = new QVBoxLayout;
    colonna->setSpacing(1);
    auto* etichetta = new QLabel("Rounds frequencies");
    etichetta->setObjectName("ArrotondaOccorrenze_LAB");
    ArrotondaOccorrenze_LST = new QComboBox;
    ArrotondaOccorrenze_LST->setObjectName("ArrotondaOccorrenze_LST");
    ArrotondaOccorrenze_LST->addItems({"1", "10", "100", "1000", "10000"});
    ArrotondaOccorrenze_LST->setCurrentIndex(3);
    etichetta->setBuddy(ArrotondaOccorrenze_LST);
    colonna->addWidget(etichetta);
    colonna->addWidget(ArrotondaOccorrenze_LST);
    riga->addLayout(colonna);
    riga->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName("Comandi_SCR");
    scroll->setWidget(contenuto);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(55);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

QWidget* TMenuGEN::creaPannelloSinistro()
{
    auto* pannello = new QWidget;
    pannello->setObjectName("Sinistra_PAN");
    auto* colonna = new QVBoxLayout(pannello);
    colonna->setContentsMargins(2, 2, 2, 2);
    Lista_File_LST = new QListWidget;
    Lista_File_LST->setObjectName("Lista_File_LST");
    colonna->addWidget(Lista_File_LST, 1);

    auto* opzioni = new QGroupBox("Option");
    opzioni->setObjectName("Opzioni_PAN");
    auto* caselle = new QVBoxLayout(opzioni);
    NonMostrareLaTabella_CHK = casella("NonMostrareLaTabella_CHK", "Do not show individual collisions table", true);
    AnalizzaFileSingolarmente_CHK = casella("AnalizzaFileSingolarmente_CHK", "Analyze datasets individually", false);
    AnalisiAree_CHK = casella("AnalisiAree_CHK", "Analyze dangerous areas", true);
    ValutaOccorrenze_CHK = casella("ValutaOccorrenze_CHK", "Analyze frequencies", false);
    for (QCheckBox* c : {NonMostrareLaTabella_CHK, AnalizzaFileSingolarmente_CHK, AnalisiAree_CHK, ValutaOccorrenze_CHK}) {
        c->setToolTip(c->text());
        caselle->addWidget(c);
    }
    colonna->addWidget(opzioni);
    pannello->setMinimumWidth(opzioni->sizeHint().width() + colonna->contentsMargins().left() +
                              colonna->contentsMargins().right());
    pannello->resize(203, pannello->height());
    return pannello;
}

QWidget* TMenuGEN::creaDisegno()
{
    mDisegnoArea = areaDisegno("Disegno_Area");
    Mappa_IMG = immagine("Mappa_IMG", mDisegnoArea);
    Disegno_IMG = immagine("Disegno_IMG", mDisegnoArea);
    LegendaCollisioni_IMG = legenda("LegendaCollisioni_IMG", mDisegnoArea, this);
    DisegnaCollisioni_energia_CHK = casellaNascosta("DisegnaCollisioni_energia_CHK", mDisegnoArea);
    Disegno_SCR = scatolaDisegno("Disegno_SCR", mDisegnoArea);
    return Disegno_SCR;
}

QWidget* TMenuGEN::creaRisultati()
{
    auto* pannello = new QWidget;
    pannello->setObjectName("Risultati_LAY");
    pannello->setMinimumWidth(200);
    auto* colonna = new QVBoxLayout(pannello);
    colonna->setContentsMargins(2, 2, 2, 2);

    mSbandamentiArea = areaDisegno("Sbandamenti_Area");
    Sbandamenti_IMG = immagine("Sbandamenti_IMG", mSbandamentiArea);
    LegendaTipi_IMG = legenda("LegendaTipi_IMG", mSbandamentiArea, this);
    DisegnaCollisioni_Sbandamento_CHK = casellaNascosta("DisegnaCollisioni_Sbandamento_CHK", mSbandamentiArea);
    Sbandamenti_SCR = scatolaDisegno("Sbandamenti_SCR", mSbandamentiArea);
    Sbandamenti_SCR->setMinimumHeight(60);

    Console_TXT = new QPlainTextEdit;
    Console_TXT->setObjectName("Console_TXT");
    Console_TXT->setReadOnly(true);
    Console_TXT->setLineWrapMode(QPlainTextEdit::NoWrap);
    Console_TXT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Console_TXT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The console shows at least eight lines of the summary at the window's first size; the
    // splitter gives the drift drawing more room when the user wants it.
    auto* divisore = new QSplitter(Qt::Vertical);
    divisore->setObjectName("Splitter_Risultati");
    divisore->addWidget(Sbandamenti_SCR);
    divisore->addWidget(Console_TXT);
    divisore->setStretchFactor(0, 0);
    divisore->setStretchFactor(1, 1);
    const int console = 8 * Console_TXT->fontMetrics().lineSpacing() + 2 * Console_TXT->frameWidth() +
                        Console_TXT->horizontalScrollBar()->sizeHint().height() + 8;
    divisore->setSizes({std::max(60, 300 - console), console});
    colonna->addWidget(divisore, 1);

    FermaAnalisi_CHK = casella("FermaAnalisi_CHK", "Stop analysis", false);
    colonna->addWidget(FermaAnalisi_CHK);
    barra = new QProgressBar;
    barra->setObjectName("barra");
    barra->setRange(0, 100);
    barra->setValue(0);
    colonna->addWidget(barra);
    BarraGenerale = new QProgressBar;
    BarraGenerale->setObjectName("BarraGenerale");
    BarraGenerale->setToolTip("The whole multiple analysis; the bar above is the dataset in hand");
    BarraGenerale->hide();
    colonna->addWidget(BarraGenerale);
    pannello->resize(488, pannello->height());
    return pannello;
}

void TMenuGEN::creaTabella()
{
    Tabella_TXT = new QTableView;
    Tabella_TXT->setObjectName("Tabella_TXT");
    mTabellaModel = new TabellaCollisioniModel(mSessione.Tabella_TXT, Tabella_TXT);
    Tabella_TXT->setModel(mTabellaModel);
    Tabella_TXT->verticalHeader()->hide();
    Tabella_TXT->verticalHeader()->setDefaultSectionSize(20);
    Tabella_TXT->horizontalHeader()->setDefaultSectionSize(64);
    // Column widths fit the first rows only: measuring every row of a long run takes seconds.
    Tabella_TXT->horizontalHeader()->setResizeContentsPrecision(200);
    Tabella_TXT->setColumnWidth(0, 12);
    Tabella_TXT->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(Tabella_TXT, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& indice) { Tabella_TXTDblClick(indice.row()); });
    Tabella_TXT->setMinimumHeight(60);
}

void TMenuGEN::creaMenu()
{
    struct Voce {
        const char* nome;
        const char* testo;
        void (TMenuGEN::*slot)();
    };
    struct Menu {
        const char* nome;
        const char* testo;
        std::vector<Voce> voci;
    };
    const Menu menus[] = {
        {"Main_MEN", "Main", {
            {"CaricaTraiettorie_KESTREL_MEN", "Open KESTREL trajectories", &TMenuGEN::CaricaTraiettorie_KESTREL_MENClick},
            {"CaricaTraiettorie_SSAM_MEN", "Open SSAM trajectories", &TMenuGEN::CaricaTraiettorie_SSAM_MENClick},
            {"CaricaTraiettorie_TRJ_MEN", "Open SSAM binary trajectories", &TMenuGEN::CaricaTraiettorie_TRJ_MENClick},
            {"Carica_Ostacoli_MEN", "Open KESTREL network", &TMenuGEN::Carica_Ostacoli_MENClick},
            {"CaricaTraiettorie_SUMO_MEN", "Open SUMO FCD trajectories", &TMenuGEN::CaricaTraiettorie_SUMO_MENClick},
            {"Carica_Rete_SUMO_MEN", "Open SUMO network", &TMenuGEN::Carica_Rete_SUMO_MENClick},
            {"CaricaTraiettorie_Simulatore_MEN", "Open simulator trajectories...",
             &TMenuGEN::CaricaTraiettorie_Simulatore_MENClick}}},
        {"Opzioni_MEN", "Option", {
            {"CambiaScalaLegenda_MEN", "Change scale legend", &TMenuGEN::CambiaScalaLegenda_MENClick}}},
        {"Analisi_MEN", "Analysis", {
            {"Analisi_multipla_MEN", "Multiple dataset analysis", &TMenuGEN::Analisi_multipla_MENClick},
            {"Analisi_singola_MEN", "Single dataset analysis", &TMenuGEN::Analisi_singola_MENClick},
            {"ConfrontaDesign_MEN", "Compare designs…", &TMenuGEN::ConfrontaDesign_MENClick}}},
        {"Risultati_MEN", "Results", {
            {"MenuItem1", "Collision animation", &TMenuGEN::MenuItem1Click},
            {"Frequenze_MEN", "Frequency analysis", &TMenuGEN::Frequenze_MENClick},
            {"Dettaglio_Aree_MEN", "Details areas", &TMenuGEN::Dettaglio_Aree_MENClick},
            {"SalvaImmagini_MEN", "Save images", &TMenuGEN::SalvaImmagini_MENClick},
            {"SalvaRisultati_MEN", "Save results", &TMenuGEN::SalvaRisultati_MENClick},
            {"SalvaTabellaCollisioniSingole_MEN", "Save individual collisions table", &TMenuGEN::SalvaTabellaCollisioniSingole_MENClick},
            {"EsportaGis_MEN", "Export to GIS…", &TMenuGEN::EsportaGis_MENClick},
            {"Mostra_Aree_Numero_Collisioni_MEN", "Dangerous areas (Number collisions)", &TMenuGEN::Mostra_Aree_Numero_Collisioni_MENClick},
            {"Mostra_Aree_Energia_Totale_MEN", "Dangerous areas (Total energy)", &TMenuGEN::Mostra_Aree_Energia_Totale_MENClick}}},
        {"Aiuto_MEN", "Help", {
            {"Informazioni_MEN", "Information", &TMenuGEN::Informazioni_MENClick},
            {"SignificatoRisultati_MEN", "Meaning results", &TMenuGEN::SignificatoRisultati_MENClick},
            {"VideoGuida_MEN", "Tutorial", &TMenuGEN::VideoGuida_MENClick}}},
    };
    for (const Menu& m : menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.testo));
        menu->setObjectName(m.nome);
        for (const Voce& v : m.voci) {
            QAction* azione = menu->addAction(QString::fromUtf8(v.testo));
            azione->setObjectName(v.nome);
            connect(azione, &QAction::triggered, this, v.slot);
        }
    }
}
