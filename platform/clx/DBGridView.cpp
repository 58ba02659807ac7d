#include "DBGridView.h"

#include "DBGrids.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <limits>

namespace clx {
namespace {

void Forward(QWidget *to, const QKeyEvent &key)
{
    QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
    QCoreApplication::sendEvent(to, &copy);
}

} // namespace

void SwallowedClick::Arm()
{
    if (armed_)
        return;
    armed_ = true;
    pressed_ = false;
    qApp->installEventFilter(this);
    // The press comes within the event that moved the focus; when none does,
    // no later click may be taken for it.
    QTimer::singleShot(0, this, [this] {
        if (!pressed_)
            Disarm();
    });
}

void SwallowedClick::Disarm()
{
    armed_ = false;
    qApp->removeEventFilter(this);
}

bool SwallowedClick::eventFilter(QObject *object, QEvent *event)
{
    // The window's own handling of the mouse keeps its state; only the widget
    // goes without the click.
    if (!object->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        pressed_ = true;
        // On a display the release may have come while the refusal was shown;
        // then no release follows, and the next click must not be taken.
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            Disarm();
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            Disarm();
        return true;
    default:
        return false;
    }
}

DBGridDelegate::DBGridDelegate(TDBGrid &grid, QObject *parent)
    : QStyledItemDelegate(parent), grid_(grid), swallowedClick_(new SwallowedClick(this))
{
}

QWidget *DBGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The editor's limit counts UTF-16 units, the column counts characters of
    // its own set: no limit here cuts a loaded or pasted text. A text too long
    // for its column is refused when it is written back, on its row.
    editor->setMaxLength(std::numeric_limits<int>::max());
    editor_ = editor;
    index_ = index;
    loadedText_.clear();
    loaded_ = false;
    return editor;
}

void DBGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The view reloads an open editor whenever its cell changes; what the user typed wins.
    if (editor == editor_ && loaded_)
        return;
    loadedText_ = index.data(Qt::EditRole).toString();
    static_cast<QLineEdit *>(editor)->setText(loadedText_);
    loaded_ = true;
}

void DBGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == editor_) {
        editor_ = nullptr;
        index_ = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool DBGridDelegate::TextChanged() const { return editor_ && editor_->text() != loadedText_; }

void DBGridDelegate::Close()
{
    if (!editor_)
        return;
    closing_ = true;
    grid_.view_->CloseEditor(editor_);
    closing_ = false;
}

bool DBGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (object != editor_ || closing_)
        return false;
    if (event->type() == QEvent::KeyPress)
        return EditorKey(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::FocusOut) {
        // A message box or a menu takes the focus for a moment: keep editing.
        // A click elsewhere in the grid is the view's to handle.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const QWidget *now = QApplication::focusWidget();
        const bool inGrid = now && (now == grid_.view_ || grid_.view_->isAncestorOf(now));
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !inGrid &&
            !grid_.CommitEditor())
            KeepRefusedEditor(reason);
    }
    return false;
}

void DBGridDelegate::KeepRefusedEditor(Qt::FocusReason reason)
{
    // The refusal was shown; the user corrects the text before anything else
    // happens. A click that took the focus would otherwise act on the row with
    // the text still unwritten, and ask for it again.
    if (!editor_)
        return;
    editor_->setFocus();
    if (reason == Qt::MouseFocusReason)
        swallowedClick_->Arm();
}

bool DBGridDelegate::EditorKey(QKeyEvent *key)
{
    QWidget *view = grid_.view_;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        grid_.CommitEditor();
        return true;
    case Qt::Key_Escape:
        Close();
        grid_.CancelRow();
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!(key->modifiers() & Qt::ControlModifier))
            return false;
        [[fallthrough]];
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (grid_.CommitEditor())
            Forward(view, *key);
        return true;
    default:
        return false;
    }
}

bool DBGridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool opensEditor = index.isValid() && trigger != NoEditTriggers && (editTriggers() & trigger) &&
                             state() != EditingState && (model()->flags(index) & Qt::ItemIsEditable);
    if (opensEditor && !grid_.BeginCellEdit(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

void DBGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Moving off a cell whose text the row refuses would lose that text: stay.
    if (!grid_.syncing_ && !reverting_ && grid_.InplaceEditor() && !grid_.CommitEditor()) {
        reverting_ = true;
        selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
        reverting_ = false;
        viewport()->update();
        return;
    }
    QTableView::currentChanged(current, previous);
    if (!reverting_)
        grid_.CurrentCellChanged(current);
}

void DBGridView::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        grid_.CancelRow();
        return;
    case Qt::Key_Home:
        if (!control)
            break;
        grid_.FirstRow();
        return;
    case Qt::Key_End:
        if (!control)
            break;
        grid_.LastRow();
        return;
    case Qt::Key_Insert:
        if (event->modifiers() != Qt::NoModifier)
            break;
        grid_.InsertRow();
        return;
    case Qt::Key_Delete:
        if (!control)
            break;
        grid_.DeleteRow();
        return;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void DBGridView::mousePressEvent(QMouseEvent *event)
{
    if (EditorWritten())
        QTableView::mousePressEvent(event);
}

void DBGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (EditorWritten())
        QTableView::mouseDoubleClickEvent(event);
}

bool DBGridView::EditorWritten()
{
    // A click elsewhere in the grid first writes the open editor; when the row
    // refuses its text, the click is ignored and the user fixes the text.
    QLineEdit *editor = grid_.InplaceEditor();
    if (!editor || grid_.CommitEditor())
        return true;
    editor->setFocus();
    return false;
}

} // namespace clx
