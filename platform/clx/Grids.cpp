/*
 * Shows a grid of texts in a QTableView through a small table model that reads the grid's own
 * fields. Counts, widths, texts and the current cell live in TStringGrid; the view is told of each
 * change. Changes of the counts go through Reshape, which wraps them in a model reset and then
 * restores the current cell and the sizes. In the other direction, the view's selection model
 * reports the current cell back into row_ and col_, and an event filter turns double-clicks into
 * OnDblClick.
 */
#include "Grids.h"

#include "rtl/Exceptions.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

namespace clx {

// Holds no data of its own: counts and texts are read from the grid on each call. A valid parent
// has no children, since a table is not a tree.
class TStringGrid::Model : public QAbstractTableModel {
public:
    explicit Model(TStringGrid *grid) : grid_(grid) {}
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : grid_->rowCount_; }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : grid_->colCount_; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        return grid_->Cells(index.column(), index.row());
    }
    // The counts must change between the begin and end calls; otherwise the view would keep
    // indexes and sections for a shape that is gone.
    void Reset(const std::function<void()> &change)
    {
        beginResetModel();
        change();
        endResetModel();
    }
    void CellChanged(int col, int row)
    {
        // A text may be stored outside the current counts. The view has no such cell, so it is not
        // told; the text appears once the grid grows to include it.
        if (col < grid_->colCount_ && row < grid_->rowCount_)
            emit dataChanged(index(row, col), index(row, col));
    }

private:
    TStringGrid *grid_;
};

namespace {

// Left-button double-clicks anywhere in the grid, as the grid's OnDblClick reports them.
class DoubleClickFilter : public QObject {
public:
    // The parent owns the filter, so it is deleted together with the view.
    DoubleClickFilter(QObject *parent, std::function<void()> onDoubleClick)
        : QObject(parent), onDoubleClick_(std::move(onDoubleClick)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            onDoubleClick_();
        // The event is not consumed, so the view still handles the double-click itself.
        return false;
    }

private:
    std::function<void()> onDoubleClick_;
};

} // namespace

// The vector gets five widths of 64 from the default member values, which works because colCount_
// and defaultColWidth_ are declared before colWidths_. The model merely stores the grid pointer
// here and reads no field yet.
TStringGrid::TStringGrid(rtl::TComponent *owner)
    : TControl(owner, new QTableView), view_(static_cast<QTableView *>(Widget())),
      model_(std::make_unique<Model>(this)), colWidths_(size_t(colCount_), defaultColWidth_)
{
    // Hidden before the model comes, the headers never measure their sections
    // (in a bold font the window would load for nothing).
    view_->horizontalHeader()->hide();
    view_->verticalHeader()->hide();
    // Without this the style's minimum section size would widen narrow columns and rows.
    view_->horizontalHeader()->setMinimumSectionSize(0);
    view_->verticalHeader()->setMinimumSectionSize(0);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->setModel(model_.get());
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view_->setTabKeyNavigation(false);
    // Must follow setModel, which creates the selection model connected here. An invalid index,
    // meaning no current cell, leaves row_ and col_ as they were.
    QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, view_,
                     [this](const QModelIndex &current) {
                         if (current.isValid()) {
                             row_ = current.row();
                             col_ = current.column();
                         }
                     });
    // Mouse events of an item view arrive at its viewport, not at the view. The handler is looked
    // up when the click comes, so it may be bound later.
    view_->viewport()->installEventFilter(new DoubleClickFilter(view_, [this] { Fire(onDblClick_); }));
    ApplySizes();
}

TStringGrid::~TStringGrid()
{
    // model_ is destroyed with the members, before the TControl base, so the view has to let go of
    // it first.
    view_->setModel(nullptr);
}

// Expects both counts to be at least 1. Columns that remain keep their widths and new ones get the
// default; cells_ is not touched. A column that is cut off and added again therefore has its texts
// back but not its width.
void TStringGrid::Reshape(int cols, int rows)
{
    model_->Reset([&] {
        colCount_ = cols;
        rowCount_ = rows;
        colWidths_.resize(size_t(cols), defaultColWidth_);
    });
    // Pulls the current cell inside the new shape: row 4 of 5 becomes row 2 when 3 rows remain.
    // The reset cleared the view's current index, so it is set again afterwards.
    row_ = std::min(row_, rowCount_ - 1);
    col_ = std::min(col_, colCount_ - 1);
    view_->setCurrentIndex(model_->index(row_, col_));
    ApplySizes();
}

void TStringGrid::SetColCount(int count)
{
    count = std::max(count, 1);
    if (count == colCount_)
        return;
    Reshape(count, rowCount_);
}

void TStringGrid::SetRowCount(int count)
{
    if (count == rowCount_)
        return;
    count = std::max(count, 1);
    Reshape(colCount_, count);
}

void TStringGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = width;
    // Overwrites widths set for single columns too, so SetColWidths has to come after this call to
    // have an effect.
    std::fill(colWidths_.begin(), colWidths_.end(), width);
    ApplySizes();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = height;
    ApplySizes();
}

int TStringGrid::ColWidths(int col) const
{
    if (col < 0 || col >= colCount_)
        throw rtl::EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    return colWidths_[size_t(col)];
}

void TStringGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= colCount_)
        throw rtl::EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    colWidths_[size_t(col)] = width;
    view_->setColumnWidth(col, width);
}

int TStringGrid::RowHeights(int row) const
{
    if (row < 0 || row >= rowCount_)
        throw rtl::EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    // The rows share one height; the index is merely checked.
    return defaultRowHeight_;
}

// Does no range check: a cell that was never set, or lies outside the grid, reads as an empty
// text.
QString TStringGrid::Cells(int col, int row) const
{
    const auto found = cells_.find({col, row});
    return found == cells_.end() ? QString() : found->second;
}

void TStringGrid::SetCells(int col, int row, const QString &text)
{
    cells_[{col, row}] = text;
    model_->CellChanged(col, row);
}

void TStringGrid::SetRow(int row)
{
    if (row < 0 || row >= rowCount_)
        throw rtl::EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    row_ = row;
    // The view answers through currentChanged, which writes the same row and column back.
    view_->setCurrentIndex(model_->index(row_, col_));
}

void TStringGrid::ApplySizes()
{
    for (int col = 0; col < colCount_; ++col)
        view_->setColumnWidth(col, colWidths_[size_t(col)]);
    view_->verticalHeader()->setDefaultSectionSize(defaultRowHeight_);
}

bool TStringGrid::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                    rtl::TStoredContext &context)
{
    // ColCount and DefaultColWidth may come in either order: added columns take the current
    // default, and a new default is written to every column.
    if (name == QLatin1String("ColCount"))
        SetColCount(value.AsInt());
    else if (name == QLatin1String("RowCount"))
        SetRowCount(value.AsInt());
    else if (name == QLatin1String("FixedCols") || name == QLatin1String("FixedRows")) {
        if (value.AsInt() != 0)
            throw rtl::EReadError(QStringLiteral("Only grids without fixed rows and columns are supported"));
    } else if (name == QLatin1String("DefaultColWidth"))
        SetDefaultColWidth(value.AsInt());
    else if (name == QLatin1String("DefaultRowHeight"))
        SetDefaultRowHeight(value.AsInt());
    else if (name == QLatin1String("OnDblClick"))
        onDblClick_ = context.Handler(value.text);
    else
        return TControl::SetStoredProperty(name, value, context);
    return true;
}

} // namespace clx
