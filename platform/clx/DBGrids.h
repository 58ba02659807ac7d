#pragma once

#include "clx/Controls.h"
#include "clx/DB.h"
#include "clx/Graphics.h"
#include "rtl/Sets.h"

#include <QFont>
#include <QMetaObject>
#include <QString>
#include <functional>
#include <memory>

class QLineEdit;
class QModelIndex;
class QTableView;

namespace clx {

enum TDBGridOption {
    dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
    dgTabs, dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgMultiSelect
};
using TDBGridOptions = rtl::TSet<TDBGridOption>;

class DBGridModel;
class DBGridView;
class DBGridDelegate;

// A grid over the rows of a data source's dataset: one column per field under
// the field's name, an indicator column that marks the current row, the row in
// edit or insert and rows whose last write-back failed, and cells that edit
// the current row in place. Rows arrive as the dataset fetches them; the grid
// never asks for more on its own.
class TDBGrid : public TControl, private TDataLink {
public:
    explicit TDBGrid(rtl::TComponent *owner);
    ~TDBGrid() override;
    const char *ClassName() const override { return "TDBGrid"; }

    TDataSource *DataSource() const { return TDataLink::DataSource(); }
    void SetDataSource(TDataSource *source) { TDataLink::SetDataSource(source); }
    TDBGridOptions Options() const { return options_; }
    void SetOptions(TDBGridOptions options);
    const TFont &TitleFont() const { return titleFont_; }

    QTableView *View() const;
    // The field of the current column, -1 when the grid shows no field.
    int SelectedIndex() const;
    // The open cell editor, or null.
    QLineEdit *InplaceEditor() const;
    // The indicator column's text for a row.
    QString IndicatorText(int row) const;

    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

private:
    friend class DBGridModel;
    friend class DBGridView;
    friend class DBGridDelegate;

    // TDataLink
    void DataEvent(db::TDataEvent event, int row, int count) override;
    void UpdateData() override;

    bool CanEditCell(int row, int field) const;
    void ApplyOptions();
    void ApplyTitleFont();
    void SizeColumns();
    void SyncCurrentRow();

    // What the view asks for. Each goes through the application's dispatcher
    // and answers whether it succeeded.
    bool BeginCellEdit(const QModelIndex &index);
    bool CommitEditor();
    void CurrentCellChanged(const QModelIndex &current);
    void CancelRow();
    void FirstRow();
    void LastRow();
    void InsertRow();
    void DeleteRow();
    // Focus went to another control of the window: with dgCancelOnExit a new
    // row the user never typed into is dropped.
    void CancelOnExit();

    // Writes the open editor's text into the current row and closes the
    // editor; raises, keeping the editor open, when the text does not convert.
    void WriteEditorText();
    bool Dispatch(const std::function<void()> &action);

    std::unique_ptr<DBGridModel> model_;
    DBGridView *view_;
    DBGridDelegate *delegate_;
    TDBGridOptions options_;
    TFont titleFont_;
    QFont titleQFont_;
    QMetaObject::Connection focusWatch_;
    bool syncing_ = false;
};

} // namespace clx
