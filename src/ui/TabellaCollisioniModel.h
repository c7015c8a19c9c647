#pragma once

#include "analyses/TabellaCollisioni.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

/// Shows the session's collision table rows: a fixed column 0, then the 38 titled columns.
/// Every row is a data row, so none is hidden under the captions.
class TabellaCollisioniModel : public QAbstractTableModel {
public:
    explicit TabellaCollisioniModel(const std::vector<RigaTabella>& righe, QObject* parent = nullptr)
        : QAbstractTableModel(parent), mRighe(righe) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    /// The tooltips of the titled columns, in their order.
    void setSuggerimenti(const QStringList& suggerimenti) { mSuggerimenti = suggerimenti; }
    /// Call after the session's rows changed.
    void aggiorna();

private:
    const std::vector<RigaTabella>& mRighe;
    QStringList mSuggerimenti;
};
