#pragma once

#include <QAbstractTableModel>

namespace clx {

class TDBGrid;

// The grid's rows as a table model. It keeps its own row and column counts and
// changes them only between the begin and end calls, so that a packet appended
// at the end reaches the view as inserted rows and the view keeps its place.
class DBGridModel : public QAbstractTableModel {
public:
    explicit DBGridModel(TDBGrid &grid) : grid_(grid) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Rows come only when the dataset fetches them, never because the view scrolled.
    bool canFetchMore(const QModelIndex &) const override { return false; }

    void Reset();
    void RowsAppended(int row, int count);
    void RowInserted(int row);
    void RowRemoved(int row);
    void RowChanged(int row);
    void IndicatorsChanged();
    void TitlesChanged();
    // True when the rows and columns the view knows are still the dataset's.
    bool CountsMatch() const;

private:
    TDBGrid &grid_;
    int rows_ = 0;
    int columns_ = 0;
};

} // namespace clx
