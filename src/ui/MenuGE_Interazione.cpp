// The main window as the session's Interazione: dialogs, message boxes, progress, events.
#include "ui/MenuGE.h"

#include "ui/RecentFiles.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>
#include <climits>

namespace {

int limitaInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

QString estensioneSenzaPunto(const std::string& estensione)
{
    QString e = QString::fromStdString(estensione);
    if (e.startsWith('.'))
        e.remove(0, 1);
    return e;
}

}  // namespace

QString TMenuGEN::filtroQt(const std::string& filtro)
{
    const QStringList parti = QString::fromStdString(filtro).split('|');
    QStringList filtri;
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2)
        filtri << parti[i] + " (" + parti[i + 1] + ")";
    if (parti.size() % 2 == 1 && !parti.back().isEmpty())
        filtri << parti.back();
    return filtri.join(";;");
}

void TMenuGEN::mostraMessaggio(QMessageBox::Icon icona, const QString& titolo, const QString& testo)
{
    mDialoghi->messaggio(this, icona, titolo, testo);
}

std::optional<std::string> TMenuGEN::scegliFile(bool salva, const std::string& defaultExtension,
                                                const std::string& filter, const std::string* proposedName,
                                                const QString& titolo, const QString& cartelle)
{
    RichiestaFile richiesta;
    richiesta.Nome = salva ? DialogoSalva->objectName() : DialogoApri->objectName();
    richiesta.Titolo = titolo;
    richiesta.Filtro = filtroQt(filter);
    richiesta.Suffisso = estensioneSenzaPunto(defaultExtension);
    richiesta.Cartella = cartellaIniziale(salva, cartelle);
    // An open dialog proposes no name: the file picked last (a trajectory file, when the
    // network is asked for next) is not the one wanted now.
    richiesta.NomeProposto = proposedName ? QString::fromStdString(*proposedName) : QString();
    const std::optional<QString> scelta =
        salva ? mDialoghi->salvaFile(this, richiesta) : mDialoghi->apriFile(this, richiesta);
    if (!scelta)
        return std::nullopt;
    RecentFiles::rememberFolderOf(cartelle, *scelta);
    return scelta->toStdString();
}

QString TMenuGEN::cartellaIniziale(bool salva, const QString& cartelle) const
{
    const QString delDataset = QString::fromStdString(mSessione.Dataset.CartellaDataset);
    if (salva && !delDataset.isEmpty()) return delDataset;
    const QString ricordata = RecentFiles::lastFolder(cartelle);
    if (!ricordata.isEmpty()) return ricordata;
    return delDataset.isEmpty() ? RecentFiles::startFolder() : delDataset;
}

std::optional<std::string> TMenuGEN::scegliFileApertura(const std::string& defaultExtension,
                                                        const std::string& filter, const QString& titolo,
                                                        const QString& cartelle)
{
    return scegliFile(false, defaultExtension, filter, nullptr, titolo, cartelle);
}

// Interazione

void TMenuGEN::messaggio(const std::string& text)
{
    if (mFileInCaricamento) {
        // The reader's fixed texts do not say which file they are about.
        const QString file = QString::fromStdString(*mFileInCaricamento);
        QString testo = QString::fromStdString(text);
        if (!testo.contains(file)) testo = file + ":\n" + testo;
        mostraMessaggio(QMessageBox::Warning, "Lantern Pilot", testo);
        return;
    }
    mostraMessaggio(QMessageBox::Information, "Lantern Pilot", QString::fromStdString(text));
}

std::optional<std::string> TMenuGEN::chiediFileSalvataggio(const std::string& defaultExtension,
                                                           const std::string& filter,
                                                           const std::string& proposedName)
{
    // A save the core asks for on its own is the converted table an SSAM load offers.
    const QString titolo = mTitoloSalvataggio.isEmpty() ? "Save the trajectories as a KESTREL table" : mTitoloSalvataggio;
    return scegliFile(true, defaultExtension, filter, &proposedName, titolo, "saves");
}

void TMenuGEN::setRange(long long minimum, long long maximum)
{
    // Once a stop is asked for, the bar stays where the run stopped.
    if (fermataChiesta()) return;
    barra->setRange(limitaInt(minimum), limitaInt(maximum));
}

void TMenuGEN::setPosition(long long position)
{
    if (fermataChiesta()) return;
    barra->setValue(limitaInt(position));
    aggiornaBarraGenerale();
}

void TMenuGEN::avanzamentoDataset(long long corrente, long long totale)
{
    mDatasetCorrente = corrente;
    mDatasetTotali = totale;
    barra->setValue(barra->minimum());  // the dataset's own bar starts again
    BarraGenerale->setVisible(totale > 0);
    aggiornaBarraGenerale();
}

void TMenuGEN::aggiornaBarraGenerale()
{
    if (mDatasetTotali <= 0) return;
    // Each dataset is a thousandth-grained share of the whole run.
    constexpr long long Passi = 1000;
    const long long estensione = std::max<long long>(1, barra->maximum() - barra->minimum());
    const long long parte = std::clamp<long long>((barra->value() - barra->minimum()) * Passi / estensione, 0, Passi);
    BarraGenerale->setRange(0, limitaInt(mDatasetTotali * Passi));
    BarraGenerale->setValue(limitaInt(std::min(mDatasetCorrente, mDatasetTotali) * Passi + parte));
    BarraGenerale->setFormat(QString("Dataset %1 of %2").arg(std::min(mDatasetCorrente + 1, mDatasetTotali)).arg(mDatasetTotali));
}

bool TMenuGEN::fermataChiesta() const
{
    return mComandoInCorso && mSessione.Campi.FermaAnalisi;
}

void TMenuGEN::processEvents()
{
    qApp->processEvents();
}

void TMenuGEN::stato(const std::string& text)
{
    statusBar()->showMessage(QString::fromStdString(text));
}
