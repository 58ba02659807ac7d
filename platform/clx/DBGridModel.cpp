/*
 * Presents the grid's active dataset to the Qt view as a table. Cell texts, colours, titles and
 * row marks are read from the dataset or the grid at each request; only the two counts are stored
 * here. TDBGrid::DataEvent calls the change methods after the dataset has changed, and they
 * announce the change to the view while adjusting the counts. A notification that does not fit the
 * stored counts ends in a full reset, except in RowChanged, which ignores it.
 */
#include "DBGridModel.h"

#include "DBGrids.h"
#include "rtl/Text.h"

#include <QBrush>
#include <QColor>

namespace clx {
namespace {

// Rows whose last write-back failed stand out until they are written.
const QColor failedRowColor(255, 221, 221);

} // namespace

int DBGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_; }

int DBGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : columns_; }

QVariant DBGridModel::data(const QModelIndex &index, int role) const
{
    // The bounds are checked against the dataset and not against rows_ and columns_, because the
    // dataset may already have shrunk while the view still works with the old counts.
    const db::TDataSet *dataSet = grid_.ActiveDataSet();
    if (!dataSet || !index.isValid() || index.row() >= dataSet->RecordCount() ||
        index.column() >= dataSet->FieldCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return dataSet->DisplayText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (db::Traits(dataSet->FieldKind(index.column())).Numeric)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole: {
        const QString error = dataSet->RowError(index.row());
        return error.isEmpty() ? QVariant() : QVariant(error);
    }
    case Qt::BackgroundRole:
        if (!dataSet->RowError(index.row()).isEmpty())
            return QBrush(failedRowColor);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const db::TDataSet *dataSet = grid_.ActiveDataSet();
    if (!dataSet)
        return QVariant();
    // Horizontal sections are the field titles, vertical ones the row indicators.
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= dataSet->FieldCount())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            return rtl::AnsiToWide(dataSet->Field(section).Name);
        case Qt::FontRole:
            return grid_.titleQFont_;
        case Qt::ForegroundRole:
            return QBrush(grid_.TitleFont().Color());
        default:
            return QVariant();
        }
    }
    if (section < 0 || section >= dataSet->RecordCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return grid_.IndicatorText(section);
    case Qt::ToolTipRole: {
        const QString error = dataSet->RowError(section);
        return error.isEmpty() ? QVariant() : QVariant(error);
    }
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

// Asks the grid anew on each call, so a change of options or dataset state takes effect without a
// notification.
Qt::ItemFlags DBGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid_.CanEditCell(index.row(), index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// A reset makes the view drop its current cell and selection; TDBGrid::DataEvent sets the current
// row again afterwards.
void DBGridModel::Reset()
{
    beginResetModel();
    const db::TDataSet *dataSet = grid_.ActiveDataSet();
    rows_ = dataSet ? dataSet->RecordCount() : 0;
    columns_ = dataSet ? dataSet->FieldCount() : 0;
    endResetModel();
}

void DBGridModel::RowsAppended(int row, int count)
{
    // Only rows that join directly onto the known end can be announced as appended. With rows_ at
    // 100, a call with row 100 and count 50 announces rows 100 to 149 and leaves rows_ at 150.
    if (row != rows_ || count <= 0)
        return Reset();
    beginInsertRows(QModelIndex(), row, row + count - 1);
    rows_ += count;
    endInsertRows();
}

void DBGridModel::RowInserted(int row)
{
    // A row equal to rows_ is valid and adds a row at the end.
    if (row < 0 || row > rows_)
        return Reset();
    beginInsertRows(QModelIndex(), row, row);
    ++rows_;
    endInsertRows();
}

void DBGridModel::RowRemoved(int row)
{
    if (row < 0 || row >= rows_)
        return Reset();
    beginRemoveRows(QModelIndex(), row, row);
    --rows_;
    endRemoveRows();
}

void DBGridModel::RowChanged(int row)
{
    // Without columns there is no valid index to put into the signal.
    if (row < 0 || row >= rows_ || columns_ == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columns_ - 1));
    // The indicator and its tool tip belong to the header, which dataChanged does not cover.
    emit headerDataChanged(Qt::Vertical, row, row);
}

void DBGridModel::IndicatorsChanged()
{
    // The marks of the old and the new current row may both differ, so the whole header is
    // refreshed. An empty model would give a last section of -1.
    if (rows_ > 0)
        emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

void DBGridModel::TitlesChanged()
{
    if (columns_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

bool DBGridModel::CountsMatch() const
{
    const db::TDataSet *dataSet = grid_.ActiveDataSet();
    return rows_ == (dataSet ? dataSet->RecordCount() : 0) &&
           columns_ == (dataSet ? dataSet->FieldCount() : 0);
}

} // namespace clx
