#pragma once

#include "ui/Dialoghi.h"

#include <QFileDialog>
#include <QStringList>

#include <optional>
#include <vector>

/// Stands in for the user: answers every file dialog with `risposta` (nothing: cancelled)
/// and records what each dialog and message box showed, in order.
class DialoghiFinti : public Dialoghi {
public:
    struct Dialogo {
        QString nome;
        QFileDialog::AcceptMode modo;
        QString suffisso;
        QStringList filtri;
        QString nomeProposto;
        QString titolo;
        QString cartella;
    };
    struct Messaggio {
        QMessageBox::Icon icona;
        QString titolo;
        QString testo;
    };

    std::optional<QString> risposta;
    /// Save dialogs are cancelled whatever `risposta` holds.
    bool annullaSalvataggi = false;
    std::vector<Dialogo> dialoghi;
    std::vector<Messaggio> messaggi;
    /// The answer to a choice from a list (nothing: cancelled), and the lists offered.
    std::optional<QString> rispostaVoce;
    std::vector<QStringList> vociOfferte;

    std::optional<QString> apriFile(QWidget*, const RichiestaFile& r) override
    {
        return registra(QFileDialog::AcceptOpen, r);
    }
    std::optional<QString> salvaFile(QWidget*, const RichiestaFile& r) override
    {
        const std::optional<QString> scelta = registra(QFileDialog::AcceptSave, r);
        return annullaSalvataggi ? std::nullopt : scelta;
    }
    void messaggio(QWidget*, QMessageBox::Icon icona, const QString& titolo, const QString& testo) override
    {
        messaggi.push_back({icona, titolo, testo});
    }

    /// The answer to Yes/No questions, and the questions asked.
    bool rispostaConferma = true;
    QStringList domande;
    bool conferma(QWidget*, const QString&, const QString& domanda) override
    {
        domande << domanda;
        return rispostaConferma;
    }

    std::optional<QString> scegliVoce(QWidget*, const QString&, const QString&, const QStringList& voci) override
    {
        vociOfferte.push_back(voci);
        return rispostaVoce;
    }

    /// The texts typed into a dialog of fields (nothing: the values offered, as OK pressed on
    /// them), whether it is cancelled instead, and the values each one offered.
    std::optional<QStringList> rispostaCampi;
    bool annullaCampi = false;
    std::vector<QStringList> campiOfferti;
    std::optional<QStringList> campi(QWidget*, const QString&, const QString&, const QStringList&,
                                     const QStringList& valori) override
    {
        campiOfferti.push_back(valori);
        if (annullaCampi) return std::nullopt;
        return rispostaCampi.value_or(valori);
    }

    /// The texts of the message boxes with that icon, in order.
    QStringList testi(QMessageBox::Icon icona) const
    {
        QStringList out;
        for (const Messaggio& m : messaggi)
            if (m.icona == icona) out << m.testo;
        return out;
    }

private:
    std::optional<QString> registra(QFileDialog::AcceptMode modo, const RichiestaFile& r)
    {
        dialoghi.push_back({r.Nome, modo, r.Suffisso, r.Filtro.split(";;", Qt::SkipEmptyParts),
                            r.NomeProposto.value_or(QString()), r.Titolo, r.Cartella});
        return risposta;
    }
};
