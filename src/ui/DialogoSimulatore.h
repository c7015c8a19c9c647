#pragma once

#include "readers/OpzioniSimulatore.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QSpinBox;

/// The options of a simulator or dataset load: the SUMO vType files (FileTipi_TXT, paths
/// separated by ";") and, for highD, the frames kept (OgniN_TXT: one in N). Only the options of
/// the kind are enabled.
class DialogoSimulatore : public QDialog {
    Q_OBJECT
public:
    DialogoSimulatore(const std::string& tipo, const OpzioniSimulatore& attuali, QWidget* parent = nullptr);
    /// Writes the fields into `opzioni` (the vType list only for SUMO, N only for highD).
    void applica(OpzioniSimulatore& opzioni) const;

private:
    void AggiungiTipi_BTNClick();

    std::string mTipo;
    QLineEdit* FileTipi_TXT = nullptr;
    QSpinBox* OgniN_TXT = nullptr;
};
