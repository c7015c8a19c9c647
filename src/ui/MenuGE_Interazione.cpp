// The main window as the session's Interazione: dialogs, message boxes, progress, events.
#include "ui/MenuGE.h"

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

std::optional<QString> TMenuGEN::eseguiDialogo(QFileDialog& dialogo)
{
    if (eseguiDialogoOverride)
        return eseguiDialogoOverride(dialogo);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}

void TMenuGEN::mostraMessaggio(QMessageBox::Icon icona, const QString& titolo, const QString& testo)
{
    if (mostraMessaggioOverride) {
        mostraMessaggioOverride(icona, titolo, testo);
        return;
    }
    QMessageBox box(icona, titolo, testo, QMessageBox::Ok, this);
    box.setObjectName("Messaggio");
    box.exec();
}

std::optional<std::string> TMenuGEN::scegliFile(QFileDialog& dialogo, const std::string& defaultExtension,
                                                const std::string& filter, const std::string* proposedName)
{
    dialogo.setDefaultSuffix(estensioneSenzaPunto(defaultExtension));
    dialogo.setNameFilter(filtroQt(filter));
    if (!mSessione.Dataset.CartellaDataset.empty())
        dialogo.setDirectory(QString::fromStdString(mSessione.Dataset.CartellaDataset));
    if (proposedName)
        dialogo.selectFile(QString::fromStdString(*proposedName));
    const std::optional<QString> scelta = eseguiDialogo(dialogo);
    if (!scelta)
        return std::nullopt;
    return scelta->toStdString();
}

std::optional<std::string> TMenuGEN::scegliFileApertura(const std::string& defaultExtension,
                                                        const std::string& filter)
{
    return scegliFile(*DialogoApri, defaultExtension, filter, nullptr);
}

// Interazione

void TMenuGEN::messaggio(const std::string& text)
{
    mostraMessaggio(QMessageBox::Information, "Lantern Pilot", QString::fromStdString(text));
}

std::optional<std::string> TMenuGEN::chiediFileSalvataggio(const std::string& defaultExtension,
                                                           const std::string& filter,
                                                           const std::string& proposedName)
{
    return scegliFile(*DialogoSalva, defaultExtension, filter, &proposedName);
}

void TMenuGEN::setRange(long long minimum, long long maximum)
{
    barra->setRange(limitaInt(minimum), limitaInt(maximum));
}

void TMenuGEN::setPosition(long long position)
{
    barra->setValue(limitaInt(position));
}

void TMenuGEN::processEvents()
{
    qApp->processEvents();
}

void TMenuGEN::stato(const std::string& text)
{
    statusBar()->showMessage(QString::fromStdString(text));
}
