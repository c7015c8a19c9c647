// Help the main window gives where it is needed: units on the settings, the glossary on the
// table headings.
#include "ui/MenuGE.h"
#include "ui/TabellaCollisioniModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

void TMenuGEN::impostaAiuti()
{
    const std::pair<QWidget*, const char*> suggerimenti[] = {
        {TempoDistrazione_TXT, "Longest distraction examined before a collision [s]"},
        {Angolo_TXT, "Drift angle of the left and right distraction paths [°]"},
        {scala_TXT, "Drawing scale [px/m]: pixels per metre of the drawings and maps"},
        {LatoArea_TXT, "Side of a cell of the dangerous-areas grid [m]"},
        {LimiteEnergiaMinima_TXT,
         "Minimum energy threshold [J]: collisions at or below it are listed but not counted"},
        {ArrotondaOccorrenze_LST, "Rounding step of the occurrence frequencies [collisions]"},
    };
    for (const auto& [campo, testo] : suggerimenti) {
        const QString suggerimento = QString::fromUtf8(testo);
        campo->setToolTip(suggerimento);
        // The caption above the field shows it too.
        for (QLabel* etichetta : findChildren<QLabel*>())
            if (etichetta->buddy() == campo) etichetta->setToolTip(suggerimento);
    }

    // "Sigla\t:\tdescription\t[unit]", one row per titled column.
    QStringList titoli;
    for (const QString& riga : testoGlossario().split("\r\n")) {
        const QStringList parti = riga.split('\t');
        titoli << (parti.size() >= 4 ? parti[0] + ": " + parti[2] + " " + parti[3] : riga);
    }
    mTabellaModel->setSuggerimenti(titoli);
}
