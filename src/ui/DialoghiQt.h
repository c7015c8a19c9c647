#pragma once

#include "ui/Dialoghi.h"

/// The toolkit's own file dialogs (never the platform's native ones) and message boxes.
class DialoghiQt : public Dialoghi {
public:
    std::optional<QString> apriFile(QWidget* genitore, const RichiestaFile& richiesta) override;
    std::optional<QString> salvaFile(QWidget* genitore, const RichiestaFile& richiesta) override;
    void messaggio(QWidget* genitore, QMessageBox::Icon icona, const QString& titolo,
                   const QString& testo) override;
    bool conferma(QWidget* genitore, const QString& titolo, const QString& domanda) override;
    void documento(QWidget* genitore, const QString& titolo, const QString& testo, bool markdown,
                   const QString& cartella) override;
    std::optional<QString> scegliVoce(QWidget* genitore, const QString& titolo, const QString& domanda,
                                      const QStringList& voci) override;
    std::optional<QStringList> campi(QWidget* genitore, const QString& titolo, const QString& spiegazione,
                                     const QStringList& etichette, const QStringList& valori) override;
};

/// The one instance the windows use until they are given another.
Dialoghi& dialoghiQt();
