#pragma once

#include "analyses/TabellaCollisioni.h"

#include <QAbstractTableModel>
#include <QStringList>

/// Shows the session's collision table rows: a fixed column 0, then the 38 titled columns.
/// Every row is a data row, so none is hidden under the captions. A cell is formatted when
/// the view asks for it: only the rows on screen, and those the column widths are measured
/// on, are ever turned into text.
class TabellaCollisioniModel : public QAbstractTableModel {
public:
    explicit TabellaCollisioniModel(const TabellaCollisioni& tabella, QObject* parent = nullptr)
        : QAbstractTableModel(parent), mTabella(tabella) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    /// The tooltips of the titled columns, in their order.
    void setSuggerimenti(const QStringList& suggerimenti) { mSuggerimenti = suggerimenti; }
    /// Call after the session's rows changed.
    void aggiorna();

private:
    const TabellaCollisioni& mTabella;
    QStringList mSuggerimenti;
};
