#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

/// What a file dialog shows when it opens.
struct RichiestaFile {
    /// Object name of a dialog the parent keeps (the main window's "DialogoApri" and
    /// "DialogoSalva"); empty for a dialog made for this request.
    QString Nome;
    QString Titolo;
    /// Filter in the toolkit's form, "Description (*.ext)", several joined by ";;".
    QString Filtro;
    /// Added to a name typed without one, without the dot ("txt").
    QString Suffisso;
    /// Folder the dialog opens in; empty keeps the dialog's own.
    QString Cartella;
    /// Name written in the name field; nothing leaves the field as it is.
    std::optional<QString> NomeProposto;
};

/// The windows' modal exchanges with the user: file dialogs and message boxes. The windows
/// take one by injection; DialoghiQt shows the real ones, tests answer with a fake.
class Dialoghi {
public:
    virtual ~Dialoghi() = default;
    /// An existing file chosen by the user, or nothing when cancelled.
    virtual std::optional<QString> apriFile(QWidget* genitore, const RichiestaFile& richiesta) = 0;
    /// A file name to write, or nothing when cancelled.
    virtual std::optional<QString> salvaFile(QWidget* genitore, const RichiestaFile& richiesta) = 0;
    /// A modal message box with an OK button.
    virtual void messaggio(QWidget* genitore, QMessageBox::Icon icona, const QString& titolo,
                           const QString& testo) = 0;
    /// A Yes/No question; true for Yes.
    virtual bool conferma(QWidget* genitore, const QString& titolo, const QString& domanda) = 0;
    /// A long text to read, in a window that scrolls and fits the screen: plain text, or
    /// Markdown whose images lie below `cartella`. By default the text goes to messaggio().
    virtual void documento(QWidget* genitore, const QString& titolo, const QString& testo, bool markdown = false,
                           const QString& cartella = {})
    {
        (void)markdown;
        (void)cartella;
        messaggio(genitore, QMessageBox::Information, titolo, testo);
    }
    /// One of `voci` picked from a list under `domanda`, or nothing when cancelled.
    virtual std::optional<QString> scegliVoce(QWidget* genitore, const QString& titolo, const QString& domanda,
                                              const QStringList& voci) = 0;
    /// A few texts typed under `spiegazione`, one field per label, each starting with its
    /// value of `valori`; nothing when cancelled.
    virtual std::optional<QStringList> campi(QWidget* genitore, const QString& titolo, const QString& spiegazione,
                                             const QStringList& etichette, const QStringList& valori) = 0;
};
