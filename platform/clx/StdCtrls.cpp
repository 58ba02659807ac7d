#include "StdCtrls.h"

#include "rtl/Exceptions.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace clx {

TLabel::TLabel(rtl::TComponent *owner) : TControl(owner, new QLabel), label_(static_cast<QLabel *>(Widget()))
{
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QString TLabel::Caption() const { return label_->text(); }

void TLabel::Loaded()
{
    const int needed = label_->sizeHint().width();
    if (needed > Width())
        SetBounds(QRect(Left(), Top(), needed, Height()));
}

bool TLabel::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                               rtl::TStoredContext &context)
{
    if (name == QLatin1String("Caption"))
        label_->setText(value.text);
    else if (name == QLatin1String("Layout")) {
        if (value.text != QLatin1String("tlCenter"))
            throw rtl::EReadError(QStringLiteral("Unsupported layout %1").arg(value.text));
        label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else
        return TControl::SetStoredProperty(name, value, context);
    return true;
}

TEdit::TEdit(rtl::TComponent *owner) : TControl(owner, new QLineEdit), edit_(static_cast<QLineEdit *>(Widget())) {}

QString TEdit::Text() const { return edit_->text(); }
void TEdit::SetText(const QString &text) { edit_->setText(text); }
int TEdit::MaxLength() const { return edit_->maxLength(); }
void TEdit::SelectAll() { edit_->selectAll(); }
// The selection replaces the clipboard's content, also when it is empty.
void TEdit::CopyToClipboard() { QGuiApplication::clipboard()->setText(edit_->selectedText()); }
void TEdit::Clear() { edit_->clear(); }

bool TEdit::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                              rtl::TStoredContext &context)
{
    if (name == QLatin1String("Text"))
        edit_->setText(value.text);
    else if (name == QLatin1String("MaxLength"))
        edit_->setMaxLength(value.AsInt());
    else
        return TControl::SetStoredProperty(name, value, context);
    return true;
}

TButton::TButton(rtl::TComponent *owner)
    : TControl(owner, new QPushButton), button_(static_cast<QPushButton *>(Widget()))
{
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { Click(); });
}

QString TButton::Caption() const { return button_->text(); }

void TButton::Click() { Fire(onClick_); }

bool TButton::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                rtl::TStoredContext &context)
{
    if (name == QLatin1String("Caption"))
        button_->setText(value.text);
    else if (name == QLatin1String("OnClick"))
        onClick_ = context.Handler(value.text);
    else
        return TControl::SetStoredProperty(name, value, context);
    return true;
}

// The combo box's list, as the handlers fill and read it.
class TComboBox::ItemList : public rtl::TStrings {
public:
    explicit ItemList(QComboBox *combo) : combo_(combo) {}
    int Count() const override { return combo_->count(); }
    QString Strings(int index) const override
    {
        CheckIndex(index);
        return combo_->itemText(index);
    }
    // Changing the list leaves the text the user sees alone.
    void Add(const QString &text) override
    {
        const QString shown = combo_->currentText();
        combo_->addItem(text);
        combo_->setEditText(shown);
    }
    void Clear() override
    {
        const QString shown = combo_->currentText();
        combo_->clear();
        combo_->setEditText(shown);
    }

private:
    QComboBox *combo_;
};

TComboBox::TComboBox(rtl::TComponent *owner)
    : TControl(owner, new QComboBox), combo_(static_cast<QComboBox *>(Widget()))
{
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    items_ = std::make_unique<ItemList>(combo_);
}

TComboBox::~TComboBox() = default;

QString TComboBox::Text() const { return combo_->currentText(); }
void TComboBox::SetText(const QString &text) { combo_->setEditText(text); }
rtl::TStrings &TComboBox::Items() { return *items_; }

void TComboBox::DoEnter() { Fire(onEnter_); }

bool TComboBox::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                  rtl::TStoredContext &context)
{
    if (name == QLatin1String("ItemHeight"))
        (void)value.AsInt();  // the toolkit sizes the list's rows itself
    else if (name == QLatin1String("OnEnter"))
        onEnter_ = context.Handler(value.text);
    else
        return TControl::SetStoredProperty(name, value, context);
    return true;
}

// The memo's lines are the blocks of its document.
class TMemo::LineList : public rtl::TStrings {
public:
    explicit LineList(QPlainTextEdit *memo) : memo_(memo) {}
    int Count() const override
    {
        return !added_ && memo_->document()->isEmpty() ? 0 : memo_->document()->blockCount();
    }
    QString Strings(int index) const override
    {
        CheckIndex(index);
        return memo_->document()->findBlockByNumber(index).text();
    }
    void Add(const QString &text) override
    {
        if (!added_) {
            memo_->setPlainText(text);
            added_ = true;
            return;
        }
        // A new block of its own, also after an empty last line.
        QTextCursor cursor(memo_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText(text);
    }
    void Clear() override
    {
        memo_->clear();
        added_ = false;
    }

private:
    QPlainTextEdit *memo_;
    bool added_ = false;  // an empty first line still counts as a line
};

TMemo::TMemo(rtl::TComponent *owner)
    : TControl(owner, new QPlainTextEdit), memo_(static_cast<QPlainTextEdit *>(Widget()))
{
    lines_ = std::make_unique<LineList>(memo_);
}

TMemo::~TMemo() = default;

rtl::TStrings &TMemo::Lines() { return *lines_; }
void TMemo::SelectAll() { memo_->selectAll(); }
void TMemo::CopyToClipboard()
{
    QGuiApplication::clipboard()->setText(memo_->textCursor().selection().toPlainText());
}
void TMemo::Clear() { lines_->Clear(); }

bool TMemo::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                              rtl::TStoredContext &context)
{
    if (name == QLatin1String("Lines.Strings"))
        lines_->Assign(value.items);
    else
        return TControl::SetStoredProperty(name, value, context);
    return true;
}

} // namespace clx
