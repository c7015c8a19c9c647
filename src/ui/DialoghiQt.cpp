#include "ui/DialoghiQt.h"

#include <QInputDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QSpacerItem>

#include <memory>

namespace {

std::optional<QString> scegli(QWidget* genitore, const RichiestaFile& r, bool salva)
{
    // A dialog the parent keeps remembers where the user last went.
    QFileDialog* dialogo = genitore && !r.Nome.isEmpty() ? genitore->findChild<QFileDialog*>(r.Nome) : nullptr;
    std::unique_ptr<QFileDialog> proprio;
    if (!dialogo) {
        proprio = std::make_unique<QFileDialog>(genitore);
        dialogo = proprio.get();
        dialogo->setOption(QFileDialog::DontUseNativeDialog);
        dialogo->setAcceptMode(salva ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialogo->setFileMode(salva ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    }
    if (!r.Titolo.isEmpty()) dialogo->setWindowTitle(r.Titolo);
    dialogo->setDefaultSuffix(r.Suffisso);
    dialogo->setNameFilter(r.Filtro);
    if (!r.Cartella.isEmpty()) dialogo->setDirectory(r.Cartella);
    if (r.NomeProposto) dialogo->selectFile(*r.NomeProposto);
    if (dialogo->exec() != QDialog::Accepted || dialogo->selectedFiles().isEmpty()) return std::nullopt;
    return dialogo->selectedFiles().constFirst();
}

// A message box is as wide as its text: a short text would cut its title off.
void allargaPerTitolo(QMessageBox& box)
{
    auto* griglia = qobject_cast<QGridLayout*>(box.layout());
    if (!griglia) return;
    // The frame's buttons and margins take room beside the title as well.
    const int larghezza = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
    griglia->addItem(new QSpacerItem(larghezza, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), griglia->rowCount(), 0,
                     1, griglia->columnCount());
}

} // namespace

std::optional<QString> DialoghiQt::apriFile(QWidget* genitore, const RichiestaFile& richiesta)
{
    return scegli(genitore, richiesta, false);
}

std::optional<QString> DialoghiQt::salvaFile(QWidget* genitore, const RichiestaFile& richiesta)
{
    return scegli(genitore, richiesta, true);
}

void DialoghiQt::messaggio(QWidget* genitore, QMessageBox::Icon icona, const QString& titolo, const QString& testo)
{
    QMessageBox box(icona, titolo, testo, QMessageBox::Ok, genitore);
    box.setObjectName("Messaggio");
    allargaPerTitolo(box);
    box.exec();
}

bool DialoghiQt::conferma(QWidget* genitore, const QString& titolo, const QString& domanda)
{
    QMessageBox box(QMessageBox::Question, titolo, domanda, QMessageBox::Yes | QMessageBox::No, genitore);
    box.setObjectName("Conferma");
    box.setDefaultButton(QMessageBox::No);
    allargaPerTitolo(box);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> DialoghiQt::scegliVoce(QWidget* genitore, const QString& titolo, const QString& domanda,
                                              const QStringList& voci)
{
    bool ok = false;
    const QString scelta = QInputDialog::getItem(genitore, titolo, domanda, voci, 0, false, &ok);
    if (!ok) return std::nullopt;
    return scelta;
}

Dialoghi& dialoghiQt()
{
    static DialoghiQt dialoghi;
    return dialoghi;
}
