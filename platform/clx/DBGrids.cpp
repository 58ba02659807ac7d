/*
 * Connects a Qt table view to a dataset in both directions. User actions arrive from the view and
 * its delegate, run through Dispatch and change the dataset; DataEvent then updates the model,
 * closes an editor that no longer fits and moves the view to the dataset's current row. The flag
 * syncing_ marks selection changes that come from the dataset, so that they are not sent back to
 * it as user moves. Typed text reaches the dataset only through WriteEditorText.
 */
#include "DBGrids.h"

#include "Application.h"
#include "DBGridModel.h"
#include "DBGridView.h"
#include "rtl/Text.h"
#include "rtl/StoredComponent.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>

#include <algorithm>

namespace clx {
namespace {

constexpr std::array<const char *, 13> optionNames{
    "dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator", "dgColumnResize",
    "dgColLines", "dgRowLines", "dgTabs", "dgRowSelect", "dgAlwaysShowSelection",
    "dgConfirmDelete", "dgCancelOnExit", "dgMultiSelect"};

const QString browseMark = QStringLiteral("\u25B6");
const QString editMark = QStringLiteral("\u270E");
const QString insertMark = QStringLiteral("*");
const QString failedMark = QStringLiteral("!");

// A null widget counts as outside; the ancestor itself counts as inside.
bool Within(const QWidget *widget, const QWidget *ancestor)
{
    return widget && (widget == ancestor || ancestor->isAncestorOf(widget));
}

} // namespace

// The view exists before the members, since it is made for the base class, and its constructor
// only stores the grid reference. The delegate is a child of the view, so view_ must be set before
// delegate_. The model belongs to the grid through model_.
TDBGrid::TDBGrid(rtl::TComponent *owner)
    : TControl(owner, new DBGridView(*this)), model_(std::make_unique<DBGridModel>(*this)),
      view_(static_cast<DBGridView *>(Widget())), delegate_(new DBGridDelegate(*this, view_)),
      options_{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
               dgConfirmDelete, dgCancelOnExit}
{
    view_->setModel(model_.get());
    view_->setItemDelegate(delegate_);
    // Typing, the edit key or a double click opens an editor; merely moving to a cell does not.
    view_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::DoubleClicked);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setMinimumSectionSize(16);
    QHeaderView *indicator = view_->verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    // Wide enough for the failed and the edit mark side by side, which IndicatorText can return
    // together.
    indicator->setFixedWidth(view_->fontMetrics().horizontalAdvance(failedMark + editMark) + 14);
    // A click on a row's indicator moves to that row, keeping the column.
    QObject::connect(indicator, &QHeaderView::sectionPressed, view_, [this](int row) {
        // SelectedIndex is -1 when there is no current cell; the first column is used then.
        view_->setCurrentIndex(model_->index(row, std::max(SelectedIndex(), 0)));
    });
    focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, view_, [this](QWidget *old, QWidget *now) {
        // Focus went to another control of the same window, not to a message box.
        if (Within(old, view_) && now && !Within(now, view_) && now->window() == view_->window())
            CancelOnExit();
    });
    // Needs the model, view and delegate in place, since it sets up the headers and may close an
    // editor.
    ApplyOptions();
    ApplyTitleFont();
}

TDBGrid::~TDBGrid()
{
    // The focus handler uses this grid, so it is cut off before the members go. The view then lets
    // go of the model, which is destroyed together with model_.
    QObject::disconnect(focusWatch_);
    view_->setModel(nullptr);
}

QTableView *TDBGrid::View() const { return view_; }

void TDBGrid::SetOptions(TDBGridOptions options)
{
    options_ = options;
    ApplyOptions();
}

int TDBGrid::SelectedIndex() const
{
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.column() : -1;
}

QLineEdit *TDBGrid::InplaceEditor() const { return delegate_->Editor(); }

// A failed row shows its mark whether it is current or not, and the current row adds the mark of
// its state. A failed row in edit thus gives the failed mark followed by the edit mark, while an
// ordinary row elsewhere gives an empty text.
QString TDBGrid::IndicatorText(int row) const
{
    const db::TDataSet *dataSet = ActiveDataSet();
    if (!dataSet || row < 0 || row >= dataSet->RecordCount())
        return QString();
    QString text = dataSet->RowError(row).isEmpty() ? QString() : failedMark;
    if (row == dataSet->RecNo())
        switch (State()) {
        case db::TDataSetState::dsEdit:
            text += editMark;
            break;
        case db::TDataSetState::dsInsert:
            text += insertMark;
            break;
        default:
            text += browseMark;
            break;
        }
    return text;
}

bool TDBGrid::CanEditCell(int row, int field) const
{
    const db::TDataSet *dataSet = ActiveDataSet();
    if (!dataSet || row < 0 || row >= dataSet->RecordCount() || field < 0 || field >= dataSet->FieldCount() ||
        !options_.Contains(dgEditing) || options_.Contains(dgRowSelect) || !dataSet->FieldEditable(row, field))
        return false;
    const db::TDataSetState state = State();
    const bool editingRow = row == dataSet->RecNo() &&
                            db::IsEditing(state);
    // A row already in edit can be typed into in any case; any other row only if the data source
    // may start an edit by itself.
    return editingRow || DataSource()->AutoEdit();
}

void TDBGrid::ApplyOptions()
{
    view_->horizontalHeader()->setVisible(options_.Contains(dgTitles));
    view_->verticalHeader()->setVisible(options_.Contains(dgIndicator));
    view_->horizontalHeader()->setSectionResizeMode(options_.Contains(dgColumnResize) ? QHeaderView::Interactive
                                                                                       : QHeaderView::Fixed);
    // The view draws both kinds of lines or neither.
    view_->setShowGrid(options_.Contains(dgColLines) || options_.Contains(dgRowLines));
    // Without dgTabs, Tab is not used to step through the cells.
    view_->setTabKeyNavigation(options_.Contains(dgTabs));
    view_->setSelectionBehavior(options_.Contains(dgRowSelect) ? QAbstractItemView::SelectRows
                                                               : QAbstractItemView::SelectItems);
    view_->setSelectionMode(options_.Contains(dgMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                             : QAbstractItemView::SingleSelection);
    // An open editor has no place in a grid that no longer edits. Close does not write its text.
    if (!options_.Contains(dgEditing) || options_.Contains(dgRowSelect))
        delegate_->Close();
}

// The font is resolved against the view's font and cached, because the model's headerData and
// SizeColumns both use it.
void TDBGrid::ApplyTitleFont()
{
    titleQFont_ = titleFont_.ToQFont(view_->font());
    model_->TitlesChanged();
}

// Takes the wider of title and expected content. For 10 characters of average width 7 the content
// needs 82 pixels; a title 50 wide needs 66, so the column gets 82. It runs only when the dataset
// is opened or closed or the model starts afresh, so widths set by the user survive ordinary row
// events.
void TDBGrid::SizeColumns()
{
    const db::TDataSet *dataSet = ActiveDataSet();
    if (!dataSet)
        return;
    const QFontMetrics cells(view_->font());
    const QFontMetrics titles(titleQFont_);
    for (int field = 0; field < dataSet->FieldCount(); ++field) {
        const db::TFieldDef &def = dataSet->Field(field);
        const int title = titles.horizontalAdvance(rtl::AnsiToWide(def.Name)) + 16;
        const int content =
            db::InitialDisplayChars(dataSet->FieldKind(field), def.Size) * cells.averageCharWidth() + 12;
        view_->setColumnWidth(field, std::max(title, content));
    }
}

void TDBGrid::DataEvent(db::TDataEvent event, int row, int count)
{
    // The old value is put back at the end, so that a nested event does not clear the flag for the
    // outer one.
    const bool wasSyncing = syncing_;
    syncing_ = true;
    switch (event) {
    case db::TDataEvent::ActiveChanged:
        // Closed before the reset, which would invalidate the index the editor belongs to.
        delegate_->Close();
        model_->Reset();
        SizeColumns();
        break;
    case db::TDataEvent::RowsAppended:
        model_->RowsAppended(row, count);
        break;
    case db::TDataEvent::RowInserted:
        model_->RowInserted(row);
        break;
    case db::TDataEvent::RowRemoved:
        // Must come before the model removes the row; afterwards the persistent index no longer
        // names it. Without an editor the edited row is -1 and matches no removed row.
        if (delegate_->EditedIndex().row() == row)
            delegate_->Close();
        model_->RowRemoved(row);
        break;
    case db::TDataEvent::RowChanged:
        model_->RowChanged(row);
        break;
    case db::TDataEvent::StateChanged:
        model_->IndicatorsChanged();
        break;
    case db::TDataEvent::UpdateRecord:  // the data source asks for UpdateData instead
        break;
    }
    // The events above move the view row by row; when they still leave its
    // counts apart from the dataset's, it would ask for rows that are not
    // there, so it starts afresh.
    if (!model_->CountsMatch()) {
        delegate_->Close();
        model_->Reset();
        SizeColumns();
    }
    // An editor belongs to the row in edit; when that ends, so does the editor.
    const db::TDataSet *dataSet = ActiveDataSet();
    const db::TDataSetState state = State();
    if (delegate_->Editor() && (!dataSet || delegate_->EditedIndex().row() != dataSet->RecNo() ||
                                !db::IsEditing(state)))
        delegate_->Close();
    syncing_ = wasSyncing;
    SyncCurrentRow();
}

// Does not go through Dispatch, so an exception from writing the text reaches the caller.
void TDBGrid::UpdateData() { WriteEditorText(); }

// Moves the view to the dataset's row and keeps the column: with the cell at row 2, column 3 and
// the dataset on row 5, the current cell becomes row 5, column 3. When the row already agrees, the
// selection is left alone.
void TDBGrid::SyncCurrentRow()
{
    const db::TDataSet *dataSet = ActiveDataSet();
    if (!dataSet || model_->columnCount() == 0)
        return;
    const int row = dataSet->RecNo();
    if (row < 0 || row >= model_->rowCount())
        return;
    const QModelIndex current = view_->currentIndex();
    if (current.isValid() && current.row() == row)
        return;
    const int column = current.isValid() ? current.column() : 0;
    const bool wasSyncing = syncing_;
    // Keeps CurrentCellChanged from sending this move back to the dataset, and the view from
    // committing an open editor because of it.
    syncing_ = true;
    view_->selectionModel()->setCurrentIndex(model_->index(row, column),
                                             QItemSelectionModel::ClearAndSelect |
                                                 (options_.Contains(dgRowSelect) ? QItemSelectionModel::Rows
                                                                                 : QItemSelectionModel::NoUpdate));
    syncing_ = wasSyncing;
}

// The view calls this before it opens an editor. The dataset is moved first, because Edit works on
// its current row. False keeps the editor from opening.
bool TDBGrid::BeginCellEdit(const QModelIndex &index)
{
    db::TDataSet *dataSet = ActiveDataSet();
    if (!dataSet)
        return false;
    // Stays false when the action is broken off before Edit has returned.
    bool editing = false;
    Dispatch([&] {
        if (dataSet->RecNo() != index.row())
            dataSet->SetRecNo(index.row());
        editing = DataSource()->Edit();
    });
    // Moving and starting the edit can change the dataset or its row, so both are compared again
    // before the editor may open on this cell.
    return editing && ActiveDataSet() == dataSet && dataSet->RecNo() == index.row();
}

// True means that nothing is left unwritten, also when no editor was open. On false the callers
// stay on the cell and keep the text for correction.
bool TDBGrid::CommitEditor()
{
    if (!delegate_->Editor())
        return true;
    return Dispatch([this] { WriteEditorText(); });
}

void TDBGrid::WriteEditorText()
{
    QLineEdit *editor = delegate_->Editor();
    if (!editor)
        return;
    db::TDataSet *dataSet = ActiveDataSet();
    const QModelIndex index = delegate_->EditedIndex();
    // Unchanged text is not written, so just opening and leaving an editor does not touch the
    // field. The row is compared so that the text cannot land in another record.
    if (dataSet && index.isValid() && index.row() == dataSet->RecNo() && delegate_->TextChanged())
        dataSet->SetFieldText(index.column(), editor->text());
    // Not reached when SetFieldText throws; the editor then stays open with the typed text. If an
    // event has closed the editor meanwhile, Close does nothing.
    delegate_->Close();
}

void TDBGrid::CurrentCellChanged(const QModelIndex &current)
{
    db::TDataSet *dataSet = ActiveDataSet();
    if (syncing_ || !current.isValid() || !dataSet)
        return;
    if (current.row() != dataSet->RecNo())
        Dispatch([&] { dataSet->SetRecNo(current.row()); });
    // Also needed when the move failed: if the dataset stays on row 3 after a click on row 7, this
    // takes the view back to row 3.
    SyncCurrentRow();
}

void TDBGrid::CancelRow()
{
    Dispatch([this] {
        db::TDataSet *dataSet = ActiveDataSet();
        const db::TDataSetState state = State();
        // Outside an edit or insert there is nothing to undo, and Escape has no effect.
        if (dataSet && db::IsEditing(state))
            dataSet->Cancel();
    });
}

// Only the dataset is told to move; the view follows through DataEvent and SyncCurrentRow.
void TDBGrid::FirstRow()
{
    Dispatch([this] { UpdateRecordThen(&db::TDataSet::First); });
}

void TDBGrid::LastRow()
{
    Dispatch([this] { UpdateRecordThen(&db::TDataSet::Last); });
}

void TDBGrid::InsertRow()
{
    if (!options_.Contains(dgEditing))
        return;
    Dispatch([this] { UpdateRecordThen(&db::TDataSet::Insert); });
}

void TDBGrid::DeleteRow()
{
    if (!options_.Contains(dgEditing))
        return;
    Dispatch([this] {
        db::TDataSet *dataSet = ActiveDataSet();
        // A negative row number means there is no current row to delete.
        if (!dataSet || dataSet->RecNo() < 0)
            return;
        if (options_.Contains(dgConfirmDelete) && !ConfirmRecordDelete(view_))
            return;
        // The dataset may have been exchanged or closed while the question was shown.
        if (ActiveDataSet() == dataSet)
            dataSet->Delete();
    });
}

void TDBGrid::CancelOnExit()
{
    // A new row the user never typed into is not kept when the user moves on.
    if (!options_.Contains(dgCancelOnExit))
        return;
    Dispatch([this] {
        db::TDataSet *dataSet = ActiveDataSet();
        // Only an untouched insert is dropped; a row in edit or a new row with changes stays as it
        // is.
        if (dataSet && State() == db::TDataSetState::dsInsert && !dataSet->Modified())
            dataSet->Cancel();
    });
}

// The result tells whether the action went through; CommitEditor passes it on to its callers.
bool TDBGrid::Dispatch(const std::function<void()> &action) { return Application->Dispatch(action, this); }

bool TDBGrid::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                rtl::TStoredContext &context)
{
    static const QString titleFont = QStringLiteral("TitleFont.");
    if (name == QLatin1String("DataSource")) {
        SetDataSource(rtl::StoredComponent<TDataSource>(value, context, "data source"));
    } else if (name == QLatin1String("Options"))
        SetOptions(rtl::SetFromStored<TDBGridOption>(value, optionNames));
    else if (name.startsWith(titleFont)) {
        // The font gets the name without the prefix, so TitleFont.Size arrives as Size. A name it
        // does not accept makes the whole call return false.
        if (!titleFont_.SetStoredProperty(name.mid(titleFont.size()), value))
            return false;
        ApplyTitleFont();
    } else
        return TControl::SetStoredProperty(name, value, context);
    return true;
}

} // namespace clx
