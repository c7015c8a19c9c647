#include "ui/DialogoSimulatore.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

DialogoSimulatore::DialogoSimulatore(const std::string& tipo, const OpzioniSimulatore& attuali, QWidget* parent)
    : QDialog(parent), mTipo(tipo)
{
    setObjectName("DialogoSimulatore");
    setWindowTitle(QString::fromStdString("Options of the " + tipo + " trajectories"));
    auto* forma = new QFormLayout(this);

    FileTipi_TXT = new QLineEdit(this);
    FileTipi_TXT->setObjectName("FileTipi_TXT");
    QStringList tipi;
    for (const std::string& f : attuali.FileTipi) tipi << QString::fromStdString(f);
    FileTipi_TXT->setText(tipi.join(";"));
    auto* aggiungi = new QPushButton("Add...", this);
    aggiungi->setObjectName("AggiungiTipi_BTN");
    connect(aggiungi, &QPushButton::clicked, this, &DialogoSimulatore::AggiungiTipi_BTNClick);
    auto* riga = new QHBoxLayout;
    riga->addWidget(FileTipi_TXT, 1);
    riga->addWidget(aggiungi);
    forma->addRow("SUMO vType files (route or additional)", riga);

    OgniN_TXT = new QSpinBox(this);
    OgniN_TXT->setObjectName("OgniN_TXT");
    OgniN_TXT->setRange(1, 1000);
    OgniN_TXT->setValue(attuali.OgniN);
    forma->addRow("Keep one frame in N (highD)", OgniN_TXT);

    const bool sumo = tipo == "SUMO";
    FileTipi_TXT->setEnabled(sumo);
    aggiungi->setEnabled(sumo);
    OgniN_TXT->setEnabled(tipo == "HIGHD");

    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pulsanti->setObjectName("Pulsanti_BTN");
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    forma->addRow(pulsanti);
}

void DialogoSimulatore::AggiungiTipi_BTNClick()
{
    const QStringList scelti = QFileDialog::getOpenFileNames(this, "SUMO vType files", QString(),
                                                             "SUMO route and additional files (*.xml *.xml.gz)");
    if (scelti.isEmpty()) return;
    QStringList tutti = FileTipi_TXT->text().split(';', Qt::SkipEmptyParts);
    tutti << scelti;
    FileTipi_TXT->setText(tutti.join(";"));
}

void DialogoSimulatore::applica(OpzioniSimulatore& opzioni) const
{
    if (mTipo == "SUMO") {
        opzioni.FileTipi.clear();
        for (const QString& f : FileTipi_TXT->text().split(';', Qt::SkipEmptyParts))
            opzioni.FileTipi.push_back(f.trimmed().toStdString());
    }
    if (mTipo == "HIGHD") opzioni.OgniN = OgniN_TXT->value();
}
