#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class QLineEdit;

namespace clx {

class TDBGrid;

// Swallows the mouse press that is on its way to a widget, and its release,
// so that the click is not carried out.
class SwallowedClick : public QObject {
public:
    using QObject::QObject;
    void Arm();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void Disarm();

    bool armed_ = false;
    bool pressed_ = false;
};

// The cell editor's keys and focus. The text the user typed is written to the
// row only by the grid, and an editor whose text the row refused stays open
// with that text, so that nothing typed is lost.
class DBGridDelegate : public QStyledItemDelegate {
public:
    DBGridDelegate(TDBGrid &grid, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

    QLineEdit *Editor() const { return editor_; }
    QModelIndex EditedIndex() const { return index_; }
    // The user changed the text since the editor opened.
    bool TextChanged() const;
    // Closes the open editor without writing its text.
    void Close();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    bool EditorKey(QKeyEvent *key);
    void KeepRefusedEditor(Qt::FocusReason reason);

    TDBGrid &grid_;
    SwallowedClick *swallowedClick_;
    mutable QPointer<QLineEdit> editor_;
    mutable QPersistentModelIndex index_;
    mutable QString loadedText_;
    mutable bool loaded_ = false;
    bool closing_ = false;
};

// The table view with the grid's keys: editing starts the row's edit, moving
// off an edited cell writes it first, and Escape, Ctrl+Home/End, Insert and
// Ctrl+Delete act on the dataset.
class DBGridView : public QTableView {
public:
    explicit DBGridView(TDBGrid &grid) : grid_(grid) {}

    void CloseEditor(QWidget *editor) { closeEditor(editor, QAbstractItemDelegate::NoHint); }
    // A key on a cell that cannot be edited does nothing; it must not jump to
    // another row (and so post the current one) by a search.
    void keyboardSearch(const QString &) override {}

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool EditorWritten();

    TDBGrid &grid_;
    bool reverting_ = false;
};

} // namespace clx
