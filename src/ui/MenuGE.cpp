/*
 * Runs the main window: its menu handlers load trajectories and networks, run analyses, save or
 * export results and open the secondary windows. Loads, runs and saves go as lambdas to
 * eseguiComando, which lets one command run at a time and hands it on together with
 * aggiornaDaSessione, the function that copies mSessione into the widgets. In the other direction,
 * collegaCampi connects the setting widgets so that typing or ticking writes straight into
 * mSessione.Campi. The widgets must exist before those connections are made, while the secondary
 * windows arrive later through impostaFinestre and may be null. Closing during a command only asks
 * it to stop; eseguiComando closes the window once the command has returned.
 */
#include "ui/MenuGE.h"

#include "ui/DialogoSimulatore.h"

#include "analyses/Comandi.h"
#include "analyses/DipingiSessione.h"
#include "analyses/EsportazioneGis.h"
#include "analyses/NomiFile.h"
#include "analyses/RiassuntoCaricamento.h"
#include "ui/Animazion.h"
#include "ui/Componenti.h"
#include "ui/Confronto.h"
#include "ui/CrispPixmap.h"
#include "ui/Aree_di_Collisione.h"
#include "ui/Aree_di_Energia_Totale.h"
#include "ui/Dettaglio_Aree.h"
#include "ui/Dettaglio_Aree_Proprieta.h"
#include "ui/DialoghiQt.h"
#include "ui/EseguiConAvviso.h"
#include "ui/FinestraAree.h"
#include "ui/Frequenz.h"
#include "ui/Scala_Legenda.h"
#include "ui/TabellaCollisioniModel.h"
#include "ui/informazion.h"

#include <QApplication>
#include <QCheckBox>
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTextDocument>
#include <QTableView>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <stdexcept>


namespace {

// Leaves an unchanged field alone, because setText would move the cursor to the end and drop the
// selection and undo history on every refresh.
void impostaTesto(QLineEdit* edit, const std::string& testo)
{
    const QString q = QString::fromStdString(testo);
    if (edit->text() != q)
        edit->setText(q);
}

/// The file dialog's title names what the menu item opens or saves.
QString titoloApertura(const std::string& tipo)
{
    if (tipo == "KESTREL") return "Open KESTREL trajectories";
    if (tipo == "SSAM") return "Open SSAM trajectories";
    if (tipo == "TRJ") return "Open SSAM binary trajectories";
    if (tipo == "SUMO") return "Open SUMO FCD trajectories";
    // A type without a title of its own appears under its own name: "NGSIM" gives "Open NGSIM
    // trajectories".
    return QString("Open %1 trajectories").arg(QString::fromStdString(tipo));
}

// Every enumerator listed returns inside the switch. Leaving out a default lets the compiler warn
// when a new menu entry has no title here.
QString titoloSalvataggio(SalvataggioMenu voce)
{
    switch (voce) {
    case SalvataggioMenu::Risultati: return "Save results";
    case SalvataggioMenu::TabellaCollisioni: return "Save individual collisions table";
    case SalvataggioMenu::Immagini: return "Save images";
    }
    return "Save";
}

/// The status line after a save: what was written and where.
QString testoSalvataggio(SalvataggioMenu voce, const std::string& path)
{
    // Shows paths with the platform's own separators, so a stored "C:/out/a.txt" reads
    // "C:\out\a.txt" on Windows.
    const auto nativo = [](const std::string& p) { return QDir::toNativeSeparators(QString::fromStdString(p)); };
    switch (voce) {
    case SalvataggioMenu::Risultati: return "Results saved to " + nativo(path);
    case SalvataggioMenu::TabellaCollisioni: return "Individual collisions table saved to " + nativo(path);
    // One chosen path stands for four image files. Their names come from fileImmaginiSalvate, and
    // only the bare names are listed after the folder of the chosen path, so the message holds as
    // long as all four lie in that folder.
    case SalvataggioMenu::Immagini: {
        const FileImmaginiSalvate f = fileImmaginiSalvate(path);
        QStringList nomi;
        for (const std::string& p : {f.Collisioni, f.LegendaCollisioni, f.Sbandamenti, f.LegendaSbandamenti})
            nomi << QFileInfo(QString::fromStdString(p)).fileName();
        return "Images saved in " + QDir::toNativeSeparators(QFileInfo(QString::fromStdString(path)).absolutePath()) +
               ": " + nomi.join(", ");
    }
    }
    return {};
}

/// Shows an image in a label and gives the label the image's size.
void mostraImmagine(QLabel* label, const QImage& image)
{
    // An empty image clears the label but leaves its size as it was. Code that measures the labels
    // afterwards must therefore leave an empty one out itself, as aggiornaDaSessione does for the
    // map.
    if (image.isNull()) {
        label->clear();
        return;
    }
    const QPixmap pixmap = crispPixmap(image, label->devicePixelRatioF());
    label->setPixmap(pixmap);
    // The label is sized in logical pixels, not in the pixmap's own: 800 x 600 pixels at a device
    // ratio of 2 make a label of 400 x 300.
    label->resize(pixmap.deviceIndependentSize().toSize());
}

/// Tab stops under which every tab-separated column of `righe` lines up: each column as wide
/// as its widest cell, plus a gap.
void allineaColonne(QPlainTextEdit* console, const QStringList& righe)
{
    // Widths are measured in the console's current font, so the stops fit only as long as that
    // font stays the same.
    const QFontMetrics metriche(console->font());
    const int spazio = metriche.horizontalAdvance(QStringLiteral("  "));
    QList<int> larghezze;
    for (const QString& riga : righe) {
        const QStringList celle = riga.split('\t');
        // The last cell ends the line: no stop follows it.
        for (qsizetype k = 0; k + 1 < celle.size(); ++k) {
            // k rises by one from 0, so the list is never more than one entry short and a single
            // append is enough, even when a later line has more columns than those before it.
            if (larghezze.size() <= k) larghezze.append(0);
            larghezze[k] = std::max(larghezze[k], metriche.horizontalAdvance(celle[k]));
        }
    }
    // Stops are distances from the left edge, so the widths add up: columns 40 and 60 wide with a
    // gap of 8 give stops at 48 and 116.
    QList<QTextOption::Tab> stop;
    qreal x = 0;
    for (int l : larghezze) {
        x += l + spazio;
        stop.append(QTextOption::Tab(x, QTextOption::LeftTab));
    }
    QTextDocument* documento = console->document();
    // Starts from the document's present option, so that only the tab stops change and settings
    // such as wrapping survive.
    QTextOption opzione = documento->defaultTextOption();
    opzione.setTabs(stop);
    documento->setDefaultTextOption(opzione);
}

}  // namespace

// Dialogs go through mDialoghi, which points to the toolkit's own set until setDialoghi replaces
// it.
TMenuGEN::TMenuGEN(QWidget* parent) : QMainWindow(parent), mDialoghi(&dialoghiQt())
{
    setObjectName("MenuGEN");
    setWindowTitle(QString::fromStdString(mSessione.TitoloFinestra));
    resize(1138, 595);
    // Puts the middle of the window on the middle of the usable screen: with 1920 x 1040 free from
    // (0, 0), the centres (959, 519) and (568, 297) give a top left corner at (391, 222). Without
    // a primary screen the position is left to the platform.
    if (QScreen* schermo = QGuiApplication::primaryScreen())
        move(schermo->availableGeometry().center() - rect().center());

    // Must come first: collegaCampi reads and connects the widgets through their pointers.
    creaComponenti();
    collegaCampi();
    impostaTastiera();
    impostaAiuti();
    aggiornaMenuRecenti();
    setAcceptDrops(true);

    // Start-up state, in this order: the splash sits between the records and the energy
    // tables.
    mSessione.Ui = this;
    // The user may export an analysis to GIS after it ran, whether the table was shown or not.
    mSessione.ConservaCollisioni = true;
    mSessione.Dataset.SeparatoreCartelle = std::string(1, '/');
    mSessione.Rete = Rete{};
    mSessione.Risultati.CollisioneVeicoli = TCollisione{};
    mSessione.Risultati.CollisioneOstacoli = TCollisione{};
    mSessione.Dataset.AnalisiMultiplaInCorso = false;
    // Blocks for about two seconds while events are processed, unless the environment switches the
    // wait off.
    mostraSplash();
    mSessione.Classi = ClassiEnergia{};
    mSessione.Risultati.EnergiaMassima = 0;
    // Comes last, so that the widgets start from the values set above.
    aggiornaDaSessione();
}

TMenuGEN::~TMenuGEN()
{
    // The session outlives nothing that could still call back into this window.
    mSessione.Ui = &interazioneNulla();
}

// Pairs each text box with the session string it edits. Both directions use this table,
// collegaCampi from widget to session and aggiornaDaSessione back, so a box added here is kept in
// step both ways. The pointers lead into mSessione.Campi and stay valid as long as the window
// lives.
std::vector<std::pair<QLineEdit*, std::string*>> TMenuGEN::campiTesto()
{
    CampiImpostazioni& c = mSessione.Campi;
    return {{TempoDistrazione_TXT, &c.TempoDistrazione_TXT}, {Angolo_TXT, &c.Angolo_TXT},
            {scala_TXT, &c.scala_TXT}, {LatoArea_TXT, &c.LatoArea_TXT},
            {LimiteEnergiaMinima_TXT, &c.LimiteEnergiaMinima_TXT}};
}

// The same pairing for the tick boxes. The stop box is among them, which is how a tick reaches a
// run already under way.
std::vector<std::pair<QCheckBox*, bool*>> TMenuGEN::campiCasella()
{
    CampiImpostazioni& c = mSessione.Campi;
    return {{NonMostrareLaTabella_CHK, &c.NonMostrareLaTabella},
            {AnalizzaFileSingolarmente_CHK, &c.AnalizzaFileSingolarmente},
            {AnalisiAree_CHK, &c.AnalisiAree},
            {ValutaOccorrenze_CHK, &c.ValutaOccorrenze},
            {FermaAnalisi_CHK, &c.FermaAnalisi},
            {DisegnaCollisioni_energia_CHK, &c.DisegnaCollisioniEnergia},
            {DisegnaCollisioni_Sbandamento_CHK, &c.DisegnaCollisioniSbandamento}};
}

void TMenuGEN::collegaCampi()
{
    // The session's fields always hold what the user typed, so a run that processes events
    // sees the stop box as soon as it is ticked.
    for (const auto& [edit, campo] : campiTesto()) {
        *campo = edit->text().toStdString();
        // The lambda needs a variable of its own, since a structured binding cannot be captured in
        // every C++ standard. The pointer is copied and leads into the session, so it outlives
        // both the loop and the temporary table.
        std::string* destinazione = campo;
        connect(edit, &QLineEdit::textChanged, this,
                [destinazione](const QString& t) { *destinazione = t.toStdString(); });
    }
    // c names a member of the session, not a local object, so the lambda below may keep the
    // reference after this function returns.
    CampiImpostazioni& c = mSessione.Campi;
    c.ArrotondaOccorrenze_LST = ArrotondaOccorrenze_LST->currentText().toStdString();
    connect(ArrotondaOccorrenze_LST, &QComboBox::currentTextChanged, this,
            [&c](const QString& t) { c.ArrotondaOccorrenze_LST = t.toStdString(); });

    // The box's initial state is copied first, because toggled is emitted on a change only and the
    // session would otherwise miss the starting value.
    for (const auto& [box, campo] : campiCasella()) {
        *campo = box->isChecked();
        bool* destinazione = campo;
        connect(box, &QCheckBox::toggled, this, [destinazione](bool on) { *destinazione = on; });
    }
}

void TMenuGEN::mostraSplash()
{
    // A local object is enough, since mostraPer2Secondi returns only after closing it.
    Tinformazioni splash(this);
    splash.setAttribute(Qt::WA_QuitOnClose, false);  // no other window is open yet
    mostraPer2Secondi(&splash);
}

// Holds the caller until the window has closed again. Both the start-up splash and the information
// menu item use it, so the window must stay alive for the whole call.
void TMenuGEN::mostraPer2Secondi(QWidget* finestra)
{
    finestra->show();
    finestra->raise();
    QCoreApplication::processEvents();
    // Tests and CI skip the wait; the window still opens and closes.
    if (qEnvironmentVariableIntValue("LANTERN_PILOT_NO_SPLASH") != 1) {
        // User input waits until the window closes; painting goes on so it shows.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // The short sleep keeps the loop from using a full processor core while it waits.
            QThread::msleep(10);
        }
    }
    finestra->close();
}

// Copies the whole session into the widgets and ends by emitting sessioneAggiornata. Setting a
// field fires the connections made in collegaCampi, which merely write the same value back into
// the session.
void TMenuGEN::aggiornaDaSessione()
{
    const Sessione& s = mSessione;
    const CampiImpostazioni& c = s.Campi;
    for (const auto& [edit, campo] : campiTesto())
        impostaTesto(edit, *campo);
    // findText gives -1 for a text that is not in the list; the box then keeps its present choice
    // and the session keeps its text.
    const int voce = ArrotondaOccorrenze_LST->findText(QString::fromStdString(c.ArrotondaOccorrenze_LST));
    if (voce >= 0)
        ArrotondaOccorrenze_LST->setCurrentIndex(voce);
    for (const auto& [box, campo] : campiCasella())
        box->setChecked(*campo);

    setWindowTitle(QString::fromStdString(s.TitoloFinestra));

    Lista_File_LST->clear();
    for (const std::string& nome : s.Dataset.ListaFile)
        Lista_File_LST->addItem(QString::fromStdString(nome));

    QStringList righe;
    righe.reserve(qsizetype(s.Console.size()));
    for (const std::string& riga : s.Console)
        righe << QString::fromStdString(riga);
    const QString console = righe.join('\n');
    // Replacing the text resets the cursor and the scroll position, so an unchanged console is
    // left alone and the user can go on reading it.
    if (Console_TXT->toPlainText() != console) {
        allineaColonne(Console_TXT, righe);
        Console_TXT->setPlainText(console);
    }

    mTabellaModel->aggiorna();
    Tabella_TXT->resizeColumnsToContents();
    // Must follow resizeColumnsToContents, which would otherwise overwrite the fixed width of the
    // first column.
    Tabella_TXT->setColumnWidth(0, 12);

    // Called before the images are read, so that the labels below show what it leaves in Disegni.
    completaPittura(mSessione);
    const Disegni& d = s.Disegni;
    mostraImmagine(Mappa_IMG, d.Mappa_IMG);
    mostraImmagine(Disegno_IMG, d.Disegno_IMG);
    mostraImmagine(LegendaCollisioni_IMG, d.LegendaCollisioni_IMG);
    mostraImmagine(Sbandamenti_IMG, d.Sbandamenti_IMG);
    mostraImmagine(LegendaTipi_IMG, d.LegendaTipi_IMG);
    // The order of these calls sets the stacking: raise puts a widget above its siblings, so the
    // collision legend has to come after the drawing to stay visible over it.
    Disegno_IMG->raise();
    LegendaCollisioni_IMG->raise();
    LegendaTipi_IMG->raise();

    // The scroll boxes cover the drawing and the legend wherever it was dragged.
    auto estensione = [](std::initializer_list<const QWidget*> figli) {
        // Finds the smallest size, at least 1 x 1, that reaches the far corner of every widget
        // given. QRect's right() is x + width - 1, hence the + 1: a label at x 10 and 200 wide has
        // right() 209 and needs a width of 210.
        QSize size(1, 1);
        for (const QWidget* w : figli)
            size = size.expandedTo(QSize(w->geometry().right() + 1, w->geometry().bottom() + 1));
        return size;
    };
    // With no map its label is empty but still has the size of the last one shown, which would
    // leave the scroll area too large.
    const bool conMappa = !d.Mappa_IMG.isNull();
    mDisegnoArea->resize(conMappa ? estensione({Mappa_IMG, Disegno_IMG, LegendaCollisioni_IMG})
                                  : estensione({Disegno_IMG, LegendaCollisioni_IMG}));
    mSbandamentiArea->resize(estensione({Sbandamenti_IMG, LegendaTipi_IMG}));
    // Emitted after the widgets are filled; impostaFinestre connects the two area windows to it so
    // that they redraw.
    emit sessioneAggiornata();
}

// Runs one command and returns whether it succeeded. A command may process events, which leaves
// the menus clickable, so a second one can arrive before the first returns; it is refused with a
// message, as both would work on the same session.
bool TMenuGEN::eseguiComando(const std::function<void()>& comando)
{
    if (mComandoInCorso) {
        mostraMessaggio(QMessageBox::Warning, "Lantern Pilot",
                        "Another command is still running: wait for it to end or tick \"Stop analysis\".");
        return false;
    }
    mComandoInCorso = true;
    const bool riuscito =
        eseguiConAvviso(*mDialoghi, {this, "Lantern Pilot"}, comando, [this] { aggiornaDaSessione(); });
    mComandoInCorso = false;
    // closeEvent put the closing off until now. mComandoInCorso is already false here, so this
    // close() goes through without asking again; the request is cleared first so that it counts
    // once.
    if (mChiudiAllaFine) {
        mChiudiAllaFine = false;
        close();
    }
    return riuscito;
}

// Menu handlers

void TMenuGEN::caricaTraiettorie(const char* tipo, const char* estensione, const char* filtro,
                                 void (*carica)(Sessione&, const std::string&), bool conOpzioni)
{
    // Built before the command starts and captured by reference, which is sound because
    // eseguiComando returns only when the command is over.
    const QString titolo = titoloApertura(tipo);
    eseguiComando([&] {
        // Set before the dialog: a cancelled pick keeps them.
        mSessione.Dataset.TipoSorgente = tipo;
        mSessione.Dataset.AnalisiMultiplaInCorso = false;
        const auto path = scegliFileApertura(estensione, filtro, titolo);
        // Nothing loaded so far has been touched at this point: cancelling the file dialog or the
        // options leaves the previous dataset and its results in place.
        if (path && (!conOpzioni || chiediOpzioniSimulatore(tipo)))
            caricaScelto(*path, [&] {
                // The file is remembered only after the load has returned, so one that fails with
                // an exception does not enter the recent files.
                carica(mSessione, *path);
                ricordaFile(tipo, *path);
            });
    });
}

// Common path of the trajectory loads. The old results are dropped first, since they belong to the
// dataset being replaced, and the local object below does the closing work in its destructor,
// whether the load returns or throws.
void TMenuGEN::caricaScelto(const std::string& path, const std::function<void()>& carica)
{
    dimenticaRisultati(mSessione);
    // Whatever comes of the load, the title and the status bar tell what is loaded now.
    struct Riassunto {
        TMenuGEN* w;
        ~Riassunto()
        {
            // From here on no load is in progress, so the path set just before the load is taken
            // back.
            w->mFileInCaricamento.reset();
            Sessione& s = w->mSessione;
            // A dataset without instants counts as none loaded, so the title must not go on naming
            // a file.
            if (s.Dataset.Istanti.empty()) s.TitoloFinestra = Sessione::TitoloSenzaDataset;
            w->mostraCaricato();
        }
    } riassunto{this};
    mFileInCaricamento = path;
    carica();
}

void TMenuGEN::CaricaTraiettorie_KESTREL_MENClick()
{
    // The missing-column message is the user's answer: the window shows the empty dataset.
    caricaTraiettorie("KESTREL", ".txt", "File di testo con le traiettorie|*.txt",
                      [](Sessione& s, const std::string& path) { caricaTraiettorieKestrel(s, path); });
}

void TMenuGEN::CaricaTraiettorie_SSAM_MENClick()
{
    // The loader is passed as a plain function pointer, so this lambda must stay without captures
    // to convert to one.
    caricaTraiettorie("SSAM", ".csv", "File SSAM con le traiettorie|*.csv",
                      [](Sessione& s, const std::string& path) { caricaTraiettorieSsam(s, path); });
}

void TMenuGEN::CaricaTraiettorie_TRJ_MENClick()
{
    caricaTraiettorie("TRJ", ".trj", "File SSAM binari con le traiettorie|*.trj", caricaTraiettorieTrj);
}

// Loads the network only. Unlike the trajectory loads it does not pass through caricaScelto, so
// the existing results are not dropped here.
void TMenuGEN::Carica_Ostacoli_MENClick()
{
    eseguiComando([this] {
        const auto path = scegliFileApertura(".txt", "File di testo con gli ostacoli|*.txt", "Open KESTREL network",
                                             "networks");
        if (!path) return;
        caricaRete(mSessione, *path);
        ricordaFile("RETE", *path);
        mostraCaricato();
        // Either obstacles or links are enough for a valid file; the warning appears only when
        // both lists are empty after the load.
        if (mSessione.Rete.Ostacoli.empty() && mSessione.Rete.Archi.empty())
            mostraMessaggio(QMessageBox::Warning, "Lantern Pilot",
                            "No obstacle or link line was recognised in " + QString::fromStdString(*path) +
                                ": is it a KESTREL network file?");
    });
}

// Returns whether the load may go on. NGSIM has no options to ask for and passes at once; for the
// others the choices reach the session only when the dialog is accepted, so Cancel changes
// nothing.
bool TMenuGEN::chiediOpzioniSimulatore(const std::string& tipo)
{
    if (tipo == "NGSIM") return true;
    DialogoSimulatore dialogo(tipo, mSessione.Simulatore, this);
    if (dialogo.exec() != QDialog::Accepted) return false;
    dialogo.applica(mSessione.Simulatore);
    return true;
}

void TMenuGEN::CaricaTraiettorie_SUMO_MENClick()
{
    // The final true makes caricaTraiettorie show the simulator options between the file dialog
    // and the load.
    caricaTraiettorie("SUMO", ".xml", "File SUMO FCD|*.xml *.xml.gz", caricaTraiettorieFcd, true);
}

void TMenuGEN::Carica_Rete_SUMO_MENClick()
{
    eseguiComando([this] {
        const auto rete = scegliFileApertura(".xml", "Rete SUMO|*.net.xml *.net.xml.gz", "Open SUMO network", "networks");
        if (!rete) return;
        // The polygons are optional: cancelling this second dialog loads the lanes only.
        const auto poligoni = scegliFileApertura(".xml", "Poligoni SUMO (facoltativo)|*.xml *.xml.gz",
                                                 "Open SUMO polygons (optional: Cancel loads the lanes only)", "networks");
        caricaReteSumo(mSessione, *rete, poligoni.value_or(""));
        // Both paths are stored in one entry, so the network and its polygons belong together in
        // the recent files.
        ricordaFile("RETE_SUMO", *rete, poligoni.value_or(""));
        mostraCaricato();
    });
}

void TMenuGEN::CaricaTraiettorie_Simulatore_MENClick()
{
    eseguiComando([this] {
        const auto path = scegliFileApertura(".xml", "Traiettorie di simulatori e dataset|*.xml *.xml.gz *.csv",
                                             "Open simulator trajectories (SUMO FCD, highD, NGSIM)");
        if (!path) return;
        // One menu item serves several formats, so the type is known only after the file is
        // chosen, and it then decides which options are asked for and how the file is remembered.
        const std::string tipo = tipoTraiettorie(*path);
        if (chiediOpzioniSimulatore(tipo))
            caricaScelto(*path, [&] {
                caricaTraiettorieSimulatore(mSessione, *path);
                ricordaFile(tipo, *path);
            });
    });
}

// Accepts null and then does nothing, so the menu items can pass a secondary window without
// checking that it was supplied.
void TMenuGEN::mostraFinestra(QWidget* finestra)
{
    if (!finestra)
        return;
    // A minimised window comes back as it was before.
    if (finestra->isMinimized()) finestra->setWindowState(finestra->windowState() & ~Qt::WindowMinimized);
    finestra->show();
    finestra->raise();
    finestra->activateWindow();
}

// Only the address is kept, so the object passed must outlive this window and the secondary
// windows that receive it.
void TMenuGEN::setDialoghi(Dialoghi& dialoghi)
{
    mDialoghi = &dialoghi;
    passaDialoghi();
}

// Called both when the dialogs change and when the windows are supplied, so either may come first.
// The comparison window is tested apart because it is created on first use and is not part of
// mFinestre.
void TMenuGEN::passaDialoghi()
{
    const FinestreSecondarie& f = mFinestre;
    if (f.Frequenze) f.Frequenze->setDialoghi(*mDialoghi);
    if (f.ScalaLegenda) f.ScalaLegenda->setDialoghi(*mDialoghi);
    if (f.AreeDiCollisione) f.AreeDiCollisione->setDialoghi(*mDialoghi);
    if (f.AreeDiEnergiaTotale) f.AreeDiEnergiaTotale->setDialoghi(*mDialoghi);
    if (f.DettaglioAree) f.DettaglioAree->setDialoghi(*mDialoghi);
    if (f.DettaglioAree_Proprieta) f.DettaglioAree_Proprieta->setDialoghi(*mDialoghi);
    if (mConfronto) mConfronto->setDialoghi(*mDialoghi);
}

void TMenuGEN::impostaFinestre(const FinestreSecondarie& finestre)
{
    mFinestre = finestre;
    passaDialoghi();
    if (mFinestre.Frequenze) mFinestre.Frequenze->setSessione(&mSessione);
    if (mFinestre.ScalaLegenda) mFinestre.ScalaLegenda->setSessione(&mSessione);
    // The casts bring two different window classes to their common base, so that one loop can
    // serve both.
    for (FinestraAree* f : {static_cast<FinestraAree*>(mFinestre.AreeDiCollisione),
                            static_cast<FinestraAree*>(mFinestre.AreeDiEnergiaTotale)}) {
        if (!f) continue;
        f->setSessione(&mSessione);
        // The maps are drawn by the runs; the windows show them whenever the session changes.
        connect(this, &TMenuGEN::sessioneAggiornata, f, &FinestraAree::aggiorna);
    }
    // The properties window is linked only when both windows are present, since the zones window
    // is the one that holds the link.
    if (mFinestre.DettaglioAree) {
        mFinestre.DettaglioAree->setSessione(&mSessione);
        if (mFinestre.DettaglioAree_Proprieta) mFinestre.DettaglioAree->setProprieta(mFinestre.DettaglioAree_Proprieta);
    }
}

void TMenuGEN::CambiaScalaLegenda_MENClick()
{
    // Filled from SoglieEnergia, then shown modally.
    if (mFinestre.ScalaLegenda) mFinestre.ScalaLegenda->apri();
}

QString TMenuGEN::testoFileScartati(const std::vector<FileScartato>& scartati)
{
    // One arg call fills both %1 marks, as it replaces every occurrence of the lowest number: with
    // 3 files both the Italian and the English line read (3).
    QString testo = QString("File non analizzati (%1): non si caricano come traiettorie.\r\n"
                            "Files not analysed (%1): they do not load as trajectories.\r\n")
                        .arg(scartati.size());
    for (const FileScartato& f : scartati)
        testo += "\r\n" + QString::fromStdString(f.Voce) + ": " + QString::fromStdString(f.Motivo);
    return testo;
}

void TMenuGEN::Analisi_multipla_MENClick()
{
    // Filled inside the lambda and used only when riuscito is true; a failed, refused or stopped
    // run skips all the steps after it.
    EsitoAnalisiMultipla esito;
    // Clears the counts of the previous run before the new one reports its progress.
    mDatasetCorrente = mDatasetTotali = 0;
    const bool riuscito = eseguiAnalisi([&] {
        // The user starts from a loaded dataset: after a failed load there is none, and a run
        // over its folder would paint results that belong to no dataset on screen.
        if (mSessione.Dataset.Istanti.empty())
            throw std::runtime_error("Multiple dataset analysis: no dataset is loaded; open trajectories first");
        esito = analisiMultipla(mSessione);
    });
    // Shows the progress as complete, with the total as both position and maximum.
    if (riuscito) avanzamentoDataset(mDatasetTotali, mDatasetTotali);
    if (riuscito && !esito.FileScritti.empty())
        statusBar()->showMessage(QString("Multiple analysis: %1 files written in %2")
                                     .arg(esito.FileScritti.size())
                                     .arg(QDir::toNativeSeparators(QFileInfo(QString::fromStdString(
                                         esito.FileScritti.front())).absolutePath())));
    // The files that failed to load, once, after the run: none of them held the run up.
    if (riuscito && !esito.Scartati.empty())
        mostraMessaggio(QMessageBox::Warning, "Lantern Pilot", testoFileScartati(esito.Scartati));
    // Comes after the warning, so that the result window opens once the user has dealt with the
    // message.
    if (riuscito) esegui(esito.Dopo);
}

void TMenuGEN::Analisi_singola_MENClick()
{
    // Starts as nothing to show, and is acted on only when eseguiAnalisi reports a finished run.
    DopoAnalisi dopo = DopoAnalisi::Niente;
    BarraGenerale->hide();
    if (eseguiAnalisi([&] { dopo = analisiSingola(mSessione); })) esegui(dopo);
}

void TMenuGEN::mostraCaricato()
{
    // A lasting part of the status bar: passing messages cover it and it comes back after them.
    statusBar()->clearMessage();
    Caricato_LAB->setText(QString::fromStdString(riassuntoCaricamento(mSessione)));
}

// Wraps eseguiComando for analyses and returns true only for a run that neither failed nor was
// stopped, which is what lets the callers open result windows.
bool TMenuGEN::eseguiAnalisi(const std::function<void()>& analisi)
{
    // Must come before the stop box is cleared: a second click during a run would otherwise cancel
    // a stop the user has just asked for.
    if (mComandoInCorso) return eseguiComando(analisi);  // refused, with its message
    // A stop asked for an earlier run does not carry over: one click stops this one.
    FermaAnalisi_CHK->setChecked(false);
    stato("Analysis running...");
    const bool riuscito = eseguiComando(analisi);
    if (!riuscito) {
        stato("Analysis failed");
        return false;
    }
    // Read from the session, which the box's connection keeps current. A stopped run still counts
    // as a successful command, so it has to be told apart here.
    if (mSessione.Campi.FermaAnalisi) {
        // What was analysed is on screen; the result windows are for finished runs.
        stato("Analysis interrupted");
        return false;
    }
    stato("Analysis finished");
    return true;
}

void TMenuGEN::esegui(DopoAnalisi dopo)
{
    switch (dopo) {
    case DopoAnalisi::Niente: break;
    case DopoAnalisi::MostraAreeEnergiaTotale: mostraFinestra(mFinestre.AreeDiEnergiaTotale); break;
    }
}

void TMenuGEN::MenuItem1Click()
{
    mostraFinestra(mFinestre.Animazione);
}

void TMenuGEN::Tabella_TXTDblClick(int riga)
{
    // The table's rows are the run's collision rows, formatted in the same order.
    const RigheCollisione& righe = mSessione.Tabella_TXT.collisioni();
    // The sign is tested first, because a negative row converted to size_t would turn into a huge
    // number.
    if (riga < 0 || size_t(riga) >= righe.size() || !mFinestre.Animazione) return;
    // The row may not lead to a collision in the loaded dataset; the double click then has no
    // effect.
    const auto collisione = collisioneDaRiga(righe[size_t(riga)], mSessione.Dataset);
    if (!collisione) return;
    mFinestre.Animazione->mostraCollisione(collisione->Istante, collisione->Veicolo);
    mostraFinestra(mFinestre.Animazione);
}

void TMenuGEN::Frequenze_MENClick()
{
    mostraFinestra(mFinestre.Frequenze);
}

void TMenuGEN::ConfrontaDesign_MENClick()
{
    // Created on first use and kept for later ones. As a child of this window it is deleted along
    // with it.
    if (!mConfronto) {
        mConfronto = new TConfronto(this);
        mConfronto->setSessione(&mSessione);
        mConfronto->setDialoghi(*mDialoghi);
    }
    mostraFinestra(mConfronto);
}

void TMenuGEN::Dettaglio_Aree_MENClick()
{
    // Copied as typed, numbers or not: the zones window parses them when it needs them.
    mSessione.ZoneLatoArea_TXT = mSessione.Campi.LatoArea_TXT;
    mSessione.ZoneScala_TXT = mSessione.Campi.scala_TXT;
    if (mFinestre.DettaglioAree)
        mFinestre.DettaglioAree->mostraDaMenu(QString::fromStdString(mSessione.Campi.LatoArea_TXT),
                                              QString::fromStdString(mSessione.Campi.scala_TXT));
}

// Shared path of the three save items: it proposes a name, asks for the file, calls salva and then
// announces the result. Cancel ends it before anything is written, and an exception in salva skips
// the announcement.
void TMenuGEN::salvaCon(SalvataggioMenu voce, const char* estensione, const char* filtro,
                        const std::function<void(const std::string&)>& salva)
{
    // The title travels in a member because chiediFileSalvataggio has no parameter for it. It is
    // cleared as soon as the dialog returns, so that no later dialog inherits it.
    mTitoloSalvataggio = titoloSalvataggio(voce);
    eseguiComando([&] {
        const std::string proposto =
            nomePropostoSalvataggio(voce, mSessione.Dataset.NomeDataset, mSessione.Campi.TempoDistrazione_TXT);
        const auto path = chiediFileSalvataggio(estensione, filtro, proposto);
        mTitoloSalvataggio.clear();
        if (!path) return;
        salva(*path);
        annunciaSalvataggio(testoSalvataggio(voce, *path));
    });
    // Clears the title also when the command was refused or ended before reaching the line above
    // that does so.
    mTitoloSalvataggio.clear();
}

void TMenuGEN::SalvaImmagini_MENClick()
{
    salvaCon(SalvataggioMenu::Immagini, ".png", "Immagine PNG|*.png",
             [this](const std::string& path) { salvaImmagini(mSessione, path); });
}

void TMenuGEN::SalvaRisultati_MENClick()
{
    salvaCon(SalvataggioMenu::Risultati, ".txt", "file di testo|*.txt",
             [this](const std::string& path) { salvaRisultati(mSessione, path); });
}

void TMenuGEN::SalvaTabellaCollisioniSingole_MENClick()
{
    salvaCon(SalvataggioMenu::TabellaCollisioni, ".txt", "file di testo|*.txt",
             [this](const std::string& path) { salvaTabellaCollisioni(mSessione, path); });
}

void TMenuGEN::EsportaGis_MENClick()
{
    eseguiComando([this] {
        if (!mSessione.Risultati.AnalisiEseguita) {
            messaggio("Export to GIS: run an analysis first.");
            return;
        }
        const auto path = chiediFileSalvataggio(".gpkg", "GeoPackage|*.gpkg", "collisions");
        if (!path) return;
        // The files have fixed names, so that a GIS project opening them keeps working.
        const std::string cartella = std::filesystem::path(*path).parent_path().string();
        // The frame, as the command line's --crs and --origin give it; the last one typed is
        // offered again.
        QSettings impostazioni;
        // The order matters: the CRS comes first and the origin second, matching the labels below
        // and the indices 0 and 1 read back afterwards.
        const QStringList proposti{impostazioni.value("gis/crs").toString(), impostazioni.value("gis/origin").toString()};
        const std::optional<QStringList> campi = mDialoghi->campi(
            this, "Export to GIS",
            "Where the drawing lies in a projected CRS in metres: its point (0, 0) becomes the origin "
            "(X0,Y0) of that CRS, for example EPSG:32632 and 500000,4500000. Leave both empty to use the "
            "location of the loaded SUMO network, or a local frame that is not georeferenced.",
            {"CRS (EPSG:NNNN):", "Origin (X0,Y0, metres):"}, proposti);
        if (!campi) return;
        // Turns a blank or missing answer into no value, so that scegliGeoriferimento can tell it
        // from typed text. Outer spaces are dropped: " EPSG:32632 " becomes "EPSG:32632".
        auto campo = [&](int k) -> std::optional<std::string> {
            const QString testo = k < campi->size() ? (*campi)[k].trimmed() : QString();
            if (testo.isEmpty()) return std::nullopt;
            return testo.toStdString();
        };
        const std::optional<std::string> crs = campo(0), origine = campo(1);
        // Done before the settings are stored, so values that make it throw are not offered again
        // next time.
        const Georiferimento frame = scegliGeoriferimento(crs, origine, mSessione.Rete.Localizzazione, {"CRS", "Origin"});
        impostazioni.setValue("gis/crs", QString::fromStdString(crs.value_or("")));
        impostazioni.setValue("gis/origin", QString::fromStdString(origine.value_or("")));
        std::string elenco;
        for (const std::string& file : esportaGis(mSessione, cartella, frame)) elenco += "\n" + file;
        messaggio("Written:" + elenco);
    });
}

void TMenuGEN::Mostra_Aree_Numero_Collisioni_MENClick()
{
    mostraFinestra(mFinestre.AreeDiCollisione);
}

void TMenuGEN::Mostra_Aree_Energia_Totale_MENClick()
{
    mostraFinestra(mFinestre.AreeDiEnergiaTotale);
}

void TMenuGEN::Informazioni_MENClick()
{
    if (mFinestre.Informazioni)
        mostraPer2Secondi(mFinestre.Informazioni);
}

void TMenuGEN::SignificatoRisultati_MENClick()
{
    mDialoghi->documento(this, "Meaning results", testoGlossario());
}

QString TMenuGEN::guidaUtente()
{
    // Beside the program when installed, at the top of the source tree when run from the build.
    const QDir cartella(QCoreApplication::applicationDirPath());
    // The first existing file wins, so the order is the order of preference.
    for (const char* relativo : {"README.md", "../README.md", "../../README.md", "../share/lantern-pilot/README.md"}) {
        const QFileInfo guida(cartella.filePath(relativo));
        // The canonical path has no ".." parts or symbolic links left in it, so the folder taken
        // from it is the guide's real one.
        if (guida.isFile()) return guida.canonicalFilePath();
    }
    return {};
}

void TMenuGEN::VideoGuida_MENClick()
{
    const QString path = guidaUtente();
    QFile file(path);
    // Covers both a guide that was not found and one that cannot be opened; the empty path is
    // tested first, so no open is tried on it.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        mostraMessaggio(QMessageBox::Warning, "Tutorial",
                        "The user guide (README.md) was not found beside the program in " +
                            QCoreApplication::applicationDirPath());
        return;
    }
    mDialoghi->documento(this, "Tutorial", QString::fromUtf8(file.readAll()), true, QFileInfo(path).absolutePath());
}

// Legend dragging

void TMenuGEN::LegendaCollisioni_IMGMouseMove(Qt::MouseButtons buttons, int x, int y)
{
    trascinaLegenda(LegendaCollisioni_IMG, buttons, x, y);
}

void TMenuGEN::LegendaTipi_IMGMouseMove(Qt::MouseButtons buttons, int x, int y)
{
    trascinaLegenda(LegendaTipi_IMG, buttons, x, y);
}

// Catches mouse moves over the two legends and passes them to their drag handlers. Returning true
// ends the event there, so the label does not handle it too; everything else goes on to the base
// class.
bool TMenuGEN::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && (watched == LegendaCollisioni_IMG || watched == LegendaTipi_IMG)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = posizioneIntera(mouse);
        if (watched == LegendaCollisioni_IMG)
            LegendaCollisioni_IMGMouseMove(mouse->buttons(), p.x(), p.y());
        else
            LegendaTipi_IMGMouseMove(mouse->buttons(), p.x(), p.y());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMenuGEN::closeEvent(QCloseEvent* event)
{
    // The question is asked once: when a close is already pending, a further attempt skips it and
    // is simply put off again below.
    if (mComandoInCorso && !mChiudiAllaFine &&
        !mDialoghi->conferma(this, "Quit Lantern Pilot", "An analysis is still running. Stop it and quit?")) {
        event->ignore();
        return;
    }
    if (mComandoInCorso) {
        // The running command still reads the dataset: stop it and close when it returns.
        mSessione.Campi.FermaAnalisi = true;
        // Ticks the box too, so that the window shows the stop; its connection writes the same
        // true into the session.
        FermaAnalisi_CHK->setChecked(true);
        mChiudiAllaFine = true;
        event->ignore();
        return;
    }
    // Frees every instant list and its records.
    ListeIstanti().swap(mSessione.Dataset.Istanti);
    event->accept();
}
