#include "ui/TabellaCollisioniModel.h"

#include "analyses/TabellaCollisioni.h"

#include <QApplication>
#include <QPalette>

int TabellaCollisioniModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(mTabella.righe());
}

int TabellaCollisioniModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(TitoliTabella.size()) + 1;
}

QVariant TabellaCollisioniModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= mTabella.righe())
        return {};
    if (index.column() == 0) {
        // The fixed column carries no text; it only looks like a heading.
        if (role == Qt::BackgroundRole)
            return QApplication::palette().button();
        return {};
    }
    if (role == Qt::DisplayRole)
        return QString::fromStdString(mTabella.cella(size_t(index.row()), size_t(index.column() - 1)));
    return {};
}

QVariant TabellaCollisioniModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && section > 0 && section <= mSuggerimenti.size())
        return mSuggerimenti[section - 1];
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section == 0)
            return QString();
        if (section > 0 && size_t(section) <= TitoliTabella.size()) {
            const std::string_view titolo = TitoliTabella[size_t(section - 1)];
            return QString::fromUtf8(titolo.data(), qsizetype(titolo.size()));
        }
        return {};
    }
    return section;
}

void TabellaCollisioniModel::aggiorna()
{
    beginResetModel();
    endResetModel();
}
