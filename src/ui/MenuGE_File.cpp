// The main window's files outside the menu items' dialogs: recent files, dropped files and
// the status line after a save.
#include "ui/MenuGE.h"

#include "analyses/Comandi.h"
#include "readers/TipoFile.h"
#include "ui/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

bool tipoRete(const std::string& tipo) { return tipo == "RETE" || tipo == "RETE_SUMO"; }

QString listaRecenti(const std::string& tipo) { return tipoRete(tipo) ? "networks" : "trajectories"; }

QStringList fileLocali(const QMimeData* dati)
{
    QStringList file;
    if (!dati || !dati->hasUrls()) return file;
    for (const QUrl& url : dati->urls())
        if (url.isLocalFile()) file << url.toLocalFile();
    return file;
}

// A file whose kind cannot be told opens with the trajectories; its load says what is wrong.
bool sembraRete(const QString& path)
{
    try {
        return tipoRete(riconosciTipoFile(path.toStdString()));
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool TMenuGEN::apriFile(const QString& path)
{
    return eseguiComando([&] {
        const std::string p = path.toStdString();
        caricaFileDiTipo(riconosciTipoFile(p), p);
    });
}

void TMenuGEN::caricaFileDiTipo(const std::string& tipo, const std::string& path, const std::string& extra)
{
    if (tipo == "RETE") {
        caricaRete(mSessione, path);
        mostraCaricato();
    } else if (tipo == "RETE_SUMO") {
        caricaReteSumo(mSessione, path, extra);
        mostraCaricato();
    } else {
        std::function<void(Sessione&, const std::string&)> carica;
        if (tipo == "KESTREL") carica = caricaTraiettorieKestrel;
        else if (tipo == "SSAM") carica = caricaTraiettorieSsam;
        else if (tipo == "TRJ") carica = caricaTraiettorieTrj;
        else if (tipo == "SUMO") carica = caricaTraiettorieFcd;
        else if (tipo == "HIGHD") carica = caricaTraiettorieHighD;
        else if (tipo == "NGSIM") carica = caricaTraiettorieNgsim;
        else return;
        // As the menu item of the kind does once its file is chosen.
        mSessione.Dataset.TipoSorgente = tipo;
        mSessione.Dataset.AnalisiMultiplaInCorso = false;
        if ((tipo == "SUMO" || tipo == "HIGHD") && !chiediOpzioniSimulatore(tipo)) return;
        caricaScelto(path, [&] { carica(mSessione, path); });
    }
    ricordaFile(tipo, path, extra);
}

void TMenuGEN::ricordaFile(const std::string& tipo, const std::string& path, const std::string& extra)
{
    // A trajectory file that gave no dataset (its columns were missing) is not worth offering again.
    if (!tipoRete(tipo) && mSessione.Dataset.Istanti.empty()) return;
    const QString assoluto = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    RecentFiles::add(listaRecenti(tipo), {QString::fromStdString(tipo), assoluto, QString::fromStdString(extra)});
    RecentFiles::rememberFolderOf(listaRecenti(tipo), assoluto);
    aggiornaMenuRecenti();
}

void TMenuGEN::aggiornaMenuRecenti()
{
    QMenu* main = findChild<QMenu*>("Main_MEN");
    if (!main) return;
    if (!mTraiettorieRecenti) {
        mTraiettorieRecenti = new QMenu("Recent &trajectories", main);
        mTraiettorieRecenti->setObjectName("TraiettorieRecenti_MEN");
        mRetiRecenti = new QMenu("Recent net&works", main);
        mRetiRecenti->setObjectName("RetiRecenti_MEN");
        // Above Quit and its separator when they are there.
        QAction* prima = nullptr;
        if (QAction* esci = findChild<QAction*>("Esci_MEN")) {
            const QList<QAction*> azioni = main->actions();
            const qsizetype i = azioni.indexOf(esci);
            prima = i > 0 && azioni[i - 1]->isSeparator() ? azioni[i - 1] : esci;
        }
        main->insertSeparator(prima);
        main->insertMenu(prima, mTraiettorieRecenti);
        main->insertMenu(prima, mRetiRecenti);
    }
    const std::pair<QMenu*, QString> liste[] = {{mTraiettorieRecenti, "trajectories"}, {mRetiRecenti, "networks"}};
    for (const auto& [menu, lista] : liste) {
        menu->clear();
        const QList<RecentFiles::Entry> voci = RecentFiles::entries(lista);
        for (qsizetype i = 0; i < voci.size(); ++i) {
            const RecentFiles::Entry voce = voci[i];
            QString testo = QDir::toNativeSeparators(voce.path);
            testo.replace('&', "&&");
            QAction* azione = menu->addAction(QString("&%1 %2").arg(i + 1).arg(testo));
            azione->setObjectName(QString("%1_%2").arg(menu->objectName()).arg(i + 1));
            azione->setToolTip(voce.kind);
            const QString nomeLista = lista;
            connect(azione, &QAction::triggered, this, [this, voce, nomeLista] {
                if (!QFileInfo::exists(voce.path)) {
                    RecentFiles::remove(nomeLista, voce.path);
                    aggiornaMenuRecenti();
                    mostraMessaggio(QMessageBox::Warning, "Open recent file",
                                    "The file " + QDir::toNativeSeparators(voce.path) +
                                        " no longer exists; it was removed from the recent files.");
                    return;
                }
                eseguiComando([&] {
                    caricaFileDiTipo(voce.kind.toStdString(), voce.path.toStdString(), voce.extra.toStdString());
                });
            });
        }
        menu->setEnabled(!voci.isEmpty());
    }
}

void TMenuGEN::dragEnterEvent(QDragEnterEvent* event)
{
    if (!fileLocali(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMenuGEN::dropEvent(QDropEvent* event)
{
    QStringList file = fileLocali(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    // Trajectories first: a network loaded after them is drawn on their drawings.
    std::stable_sort(file.begin(), file.end(),
                     [](const QString& a, const QString& b) { return !sembraRete(a) && sembraRete(b); });
    // The loads run once the drop has ended, so the program the files came from is not held up.
    QTimer::singleShot(0, this, [this, file] {
        for (const QString& f : file)
            if (!apriFile(f)) break;
    });
}

void TMenuGEN::annunciaSalvataggio(const QString& testo)
{
    statusBar()->showMessage(testo);
}
