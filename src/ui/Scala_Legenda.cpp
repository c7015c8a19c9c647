#include "ui/Scala_Legenda.h"
#include "ui/Componenti.h"
#include "ui/DialoghiQt.h"
#include "ui/EseguiConAvviso.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TScalaLegenda::TScalaLegenda(TMenuGEN* /*mainWindow*/, QWidget* parent) : QDialog(parent), mDialoghi(&dialoghiQt())
{
    setObjectName("TScalaLegenda");
    setWindowTitle("Legend scale");
    setModal(true);
    resize(300, 400);

    Soglie_TAB = new QTableWidget(9, 1, this);
    Soglie_TAB->setObjectName("Soglie_TAB");
    Soglie_TAB->setHorizontalHeaderLabels({"Thresholds"});
    Soglie_TAB->horizontalHeader()->setStretchLastSection(true);
    // Filled by the buttons only; the user does not type into the list.
    Soglie_TAB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < 9; ++r) Soglie_TAB->setItem(r, 0, new QTableWidgetItem());

    ImpostaSoglie_BTN = bottone(this, "ImpostaSoglie_BTN", "Set thresholds");
    ValoriStandard_BTN = bottone(this, "ValoriStandard_BTN", "Standard values");
    UniformaSoglie_BTN = bottone(this, "UniformaSoglie_BTN", "Uniform thresholds");
    connect(ImpostaSoglie_BTN, &QPushButton::clicked, this, &TScalaLegenda::ImpostaSoglie_BTNClick);
    connect(ValoriStandard_BTN, &QPushButton::clicked, this, &TScalaLegenda::ValoriStandard_BTNClick);
    connect(UniformaSoglie_BTN, &QPushButton::clicked, this, &TScalaLegenda::UniformaSoglie_BTNClick);

    auto* bottoni = new QVBoxLayout;
    bottoni->addWidget(ImpostaSoglie_BTN);
    bottoni->addWidget(ValoriStandard_BTN);
    bottoni->addWidget(UniformaSoglie_BTN);
    bottoni->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Soglie_TAB, 1);
    layout->addLayout(bottoni);
}

void TScalaLegenda::riempi()
{
    if (!mSessione) return;
    mostraCelle(celleDaSoglie(mSessione->Classi, mSessione->Formato));
}

void TScalaLegenda::mostraCelle(const CelleSoglie& celle)
{
    for (int r = 0; r < 9; ++r) Soglie_TAB->item(r, 0)->setText(QString::fromStdString(celle[size_t(r)]));
}

int TScalaLegenda::apri()
{
    riempi();
    return exec();
}

void TScalaLegenda::ImpostaSoglie_BTNClick()
{
    if (!mSessione) return;
    CelleSoglie celle;
    for (int r = 0; r < 9; ++r) celle[size_t(r)] = Soglie_TAB->item(r, 0)->text().toStdString();
    // After a bad cell the thresholds before it are already set; the dialog stays open.
    const auto imposta = [&] { impostaSoglie(mSessione->Classi, celle, mSessione->Formato); };
    if (eseguiConAvviso(*mDialoghi, {this, windowTitle()}, imposta))
        accept();
}

void TScalaLegenda::ValoriStandard_BTNClick()
{
    mostraCelle(soglieStandard());
}

void TScalaLegenda::UniformaSoglie_BTNClick()
{
    if (!mSessione) return;
    eseguiConAvviso(*mDialoghi, {this, windowTitle()}, [&] {
        const auto celle = soglieUniformiLegenda(mSessione->Risultati.EnergiaMassima, *mSessione->Ui);
        if (celle) mostraCelle(*celle);
    });
}
