#include "ui/DialoghiQt.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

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
    if (r.NomeProposto) {
        // selectFile ignores an empty name: an empty proposal clears the field itself.
        if (!r.NomeProposto->isEmpty())
            dialogo->selectFile(*r.NomeProposto);
        else if (auto* nome = dialogo->findChild<QLineEdit*>("fileNameEdit"))
            nome->clear();
    }
    const bool accettato = dialogo->exec() == QDialog::Accepted;
    // Enter typed in the name field accepts the dialog while its completion list is still up;
    // the list would stay floating over the window.
    if (auto* nome = dialogo->findChild<QLineEdit*>("fileNameEdit"))
        if (QCompleter* completamento = nome->completer(); completamento && completamento->popup())
            completamento->popup()->hide();
    if (!accettato || dialogo->selectedFiles().isEmpty()) return std::nullopt;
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
    // A long path has no spaces to wrap at: a zero-width space after each separator lets it
    // wrap there instead of being cut off.
    QString mostrato = testo;
    mostrato.replace('/', QStringLiteral("/\u200B"));
    mostrato.replace('\\', QStringLiteral("\\\u200B"));
    QMessageBox box(icona, titolo, mostrato, QMessageBox::Ok, genitore);
    box.setObjectName("Messaggio");
    box.setTextFormat(Qt::PlainText);
    if (auto* etichetta = box.findChild<QLabel*>("qt_msgbox_label")) {
        etichetta->setWordWrap(true);
        etichetta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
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

void DialoghiQt::documento(QWidget* genitore, const QString& titolo, const QString& testo, bool markdown,
                           const QString& cartella)
{
    QDialog dialogo(genitore);
    dialogo.setObjectName("Documento");
    dialogo.setWindowTitle(titolo);
    dialogo.setSizeGripEnabled(true);
    auto* pagina = new QTextBrowser(&dialogo);
    pagina->setObjectName("Documento_TXT");
    pagina->setOpenExternalLinks(true);
    if (!cartella.isEmpty()) {
        // The guide's pictures are named relative to its own folder.
        pagina->setSearchPaths({cartella});
        pagina->document()->setBaseUrl(QUrl::fromLocalFile(cartella + "/"));
    }
    if (markdown)
        pagina->setMarkdown(testo);
    else
        pagina->setPlainText(QString(testo).replace("\r\n", "\n"));
    auto* bottoni = new QDialogButtonBox(QDialogButtonBox::Ok, &dialogo);
    QObject::connect(bottoni, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    auto* colonna = new QVBoxLayout(&dialogo);
    colonna->addWidget(pagina, 1);
    colonna->addWidget(bottoni);
    // Wide enough for the longest line where the screen allows, never taller than the screen.
    QScreen* schermo = genitore ? genitore->screen() : QGuiApplication::primaryScreen();
    const QRect disponibile = schermo ? schermo->availableGeometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics metriche(pagina->font());
    int larghezza = 0;
    for (const QString& riga : testo.split('\n')) larghezza = std::max(larghezza, metriche.horizontalAdvance(riga));
    dialogo.resize(std::min(std::max(larghezza + 80, 480), disponibile.width() * 9 / 10),
                   std::min(metriche.lineSpacing() * (int(testo.count('\n')) + 6), disponibile.height() * 8 / 10));
    dialogo.exec();
}

std::optional<QString> DialoghiQt::scegliVoce(QWidget* genitore, const QString& titolo, const QString& domanda,
                                              const QStringList& voci)
{
    bool ok = false;
    const QString scelta = QInputDialog::getItem(genitore, titolo, domanda, voci, 0, false, &ok);
    if (!ok) return std::nullopt;
    return scelta;
}

std::optional<QStringList> DialoghiQt::campi(QWidget* genitore, const QString& titolo, const QString& spiegazione,
                                             const QStringList& etichette, const QStringList& valori)
{
    QDialog dialogo(genitore);
    dialogo.setObjectName("Campi");
    dialogo.setWindowTitle(titolo);
    auto* layout = new QVBoxLayout(&dialogo);
    auto* testo = new QLabel(spiegazione, &dialogo);
    testo->setWordWrap(true);
    layout->addWidget(testo);
    auto* griglia = new QFormLayout;
    std::vector<QLineEdit*> righe;
    for (int k = 0; k < etichette.size(); ++k) {
        auto* riga = new QLineEdit(k < valori.size() ? valori[k] : QString(), &dialogo);
        riga->setObjectName(QString("Campo%1").arg(k));
        riga->setMinimumWidth(riga->fontMetrics().averageCharWidth() * 28);
        griglia->addRow(etichette[k], riga);
        righe.push_back(riga);
    }
    layout->addLayout(griglia);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(pulsanti, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    layout->addWidget(pulsanti);
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    QStringList scritti;
    for (const QLineEdit* riga : righe) scritti << riga->text();
    return scritti;
}

Dialoghi& dialoghiQt()
{
    static DialoghiQt dialoghi;
    return dialoghi;
}
