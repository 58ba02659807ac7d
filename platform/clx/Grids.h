#pragma once

#include "clx/Controls.h"

#include <QString>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QTableView;

namespace clx {

// A grid of texts. Row and column counts never fall below 1, and the cell texts
// are kept apart from the counts: a row that is cut off and shown again shows
// the texts it held. The user cannot edit the cells.
class TStringGrid : public TControl {
public:
    explicit TStringGrid(rtl::TComponent *owner);
    ~TStringGrid() override;
    const char *ClassName() const override { return "TStringGrid"; }

    int ColCount() const { return colCount_; }
    void SetColCount(int count);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int count);
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }

    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);  // EInvalidGridOperation outside the columns
    int RowHeights(int row) const;

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &text);

    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row);

    QTableView *View() const { return view_; }
    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

private:
    class Model;
    friend class Model;
    void Reshape(int cols, int rows);
    void ApplySizes();

    QTableView *view_;
    std::unique_ptr<Model> model_;
    std::map<std::pair<int, int>, QString> cells_;
    int colCount_ = 5, rowCount_ = 5, fixedCols_ = 0, fixedRows_ = 0;
    int defaultColWidth_ = 64, defaultRowHeight_ = 24;
    std::vector<int> colWidths_;
    int row_ = 0, col_ = 0;
    rtl::TNotifyEvent onDblClick_;
};

} // namespace clx
