#include "ui/Dettaglio_Aree_Proprieta.h"
#include "analyses/Zone.h"
#include "ui/DialoghiQt.h"
#include "ui/EseguiConAvviso.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDettaglioAree_Proprieta::TDettaglioAree_Proprieta(TMenuGEN* mainWindow, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::Dialog), mMain(mainWindow), mDialoghi(&dialoghiQt())
{
    setObjectName("TDettaglioAree_Proprieta");
    setWindowTitle("Zone settings");
    resize(300, 250);

    auto campo = [this](const char* nome, const QString& testo) {
        auto* e = new QLineEdit(testo, this);
        e->setObjectName(nome);
        return e;
    };
    mNome = campo("Nome_TXT", QString());
    mX = campo("X_TXT", "5");
    mY = campo("Y_TXT", "5");
    mLarghezza = campo("Larghezza_TXT", "5");
    mAltezza = campo("Altezza_TXT", "5");

    auto* form = new QFormLayout;
    form->addRow("Zone name", mNome);
    form->addRow("Zone X [m]", mX);
    form->addRow("Zone Y [m]", mY);
    form->addRow("Zone Width [m]", mLarghezza);
    form->addRow("Zone Height [m]", mAltezza);

    auto* conferma = new QPushButton("Save", this);
    conferma->setObjectName("Conferma_BTN");
    auto* annulla = new QPushButton("Cancel", this);
    annulla->setObjectName("Annulla_BTN");
    connect(conferma, &QPushButton::clicked, this, &TDettaglioAree_Proprieta::Conferma_BTNClick);
    connect(annulla, &QPushButton::clicked, this, &TDettaglioAree_Proprieta::Annulla_BTNClick);
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(conferma);
    bottoni->addWidget(annulla);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(bottoni);
}

void TDettaglioAree_Proprieta::apri(int indice)
{
    if (!mSessione) return;
    const bool riempita = eseguiConAvviso(*mDialoghi, {this, "Zone settings"}, [&] {
        CampiProprietaZona c = proprietaZona(*mSessione, indice);
        IndiceZona = indice;
        mNome->setText(QString::fromStdString(c.Nome));
        mX->setText(QString::fromStdString(c.X));
        mY->setText(QString::fromStdString(c.Y));
        mLarghezza->setText(QString::fromStdString(c.Larghezza));
        mAltezza->setText(QString::fromStdString(c.Altezza));
    });
    if (!riempita) return;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void TDettaglioAree_Proprieta::Conferma_BTNClick()
{
    if (!mSessione) return;
    CampiProprietaZona c;
    c.Nome = mNome->text().toStdString();
    c.X = mX->text().toStdString();
    c.Y = mY->text().toStdString();
    c.Larghezza = mLarghezza->text().toStdString();
    c.Altezza = mAltezza->text().toStdString();
    // After an error the dialog stays open so the field can be corrected.
    const auto applica = [&] { applicaProprietaZona(*mSessione, IndiceZona, c); };
    if (!eseguiConAvviso(*mDialoghi, {this, "Zone settings"}, applica))
        return;
    emit zonaModificata(IndiceZona);
    close();
}

void TDettaglioAree_Proprieta::Annulla_BTNClick() { close(); }
