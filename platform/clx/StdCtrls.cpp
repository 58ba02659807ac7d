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
#include <limits>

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

TEdit::TEdit(rtl::TComponent *owner) : TControl(owner, new QLineEdit), edit_(static_cast<QLineEdit *>(Widget()))
{
    ApplyMaxLength(0);
}

QString TEdit::Text() const { return edit_->text(); }

void TEdit::SetText(const QString &text)
{
    // The limit holds for what the user types, not for what the program puts
    // there: the toolkit would cut the text.
    ApplyMaxLength(int(text.size()));
    edit_->setText(text);
}

void TEdit::ApplyMaxLength(int textLength)
{
    edit_->setMaxLength(maxLength_ > 0 ? std::max(maxLength_, textLength) : std::numeric_limits<int>::max());
}

void TEdit::SelectAll() { edit_->selectAll(); }
// The selection replaces the clipboard's content, also when it is empty.
void TEdit::CopyToClipboard() { QGuiApplication::clipboard()->setText(edit_->selectedText()); }
void TEdit::Clear() { SetText(QString()); }

bool TEdit::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                              rtl::TStoredContext &context)
{
    if (name == QLatin1String("Text"))
        SetText(value.text);
    else if (name == QLatin1String("MaxLength")) {
        maxLength_ = value.AsInt();
        ApplyMaxLength(int(edit_->text().size()));
    }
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
    // Changing the list leaves the text the user sees alone and makes no item
    // current, so that Down from the box shows the first item.
    void Add(const QString &text) override
    {
        const QString shown = combo_->currentText();
        combo_->addItem(text);
        combo_->setCurrentIndex(-1);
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

// The memo's lines as the program gave them: the document would split a line at
// U+2029 and its plain-text export turns no-break spaces into blanks, so the
// lines are kept here and the document only shows them.
class TMemo::LineList : public rtl::TStrings {
public:
    explicit LineList(QPlainTextEdit *memo) : memo_(memo)
    {
        QObject::connect(memo_->document(), &QTextDocument::contentsChanged, memo_, [this] {
            if (!showing_)
                ReadTyped();
        });
    }
    int Count() const override { return int(lines_.size()); }
    QString Strings(int index) const override
    {
        CheckIndex(index);
        return lines_.at(index);
    }
    void Add(const QString &text) override
    {
        lines_.append(text);
        Show([&] {
            if (lines_.size() == 1) {
                memo_->setPlainText(text);
                return;
            }
            QTextCursor cursor(memo_->document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertBlock();
            cursor.insertText(text);
        });
    }
    void Clear() override
    {
        lines_.clear();
        Show([&] { memo_->clear(); });
    }
    // The whole text: the lines, each but the last followed by one line break.
    QString Text() const { return lines_.join(QLatin1Char('\n')); }

private:
    template <typename Change> void Show(Change change)
    {
        showing_ = true;
        change();
        showing_ = false;
    }
    // What the user typed has no block separator inside a line.
    void ReadTyped()
    {
        lines_.clear();
        if (memo_->document()->isEmpty())
            return;
        for (QTextBlock block = memo_->document()->begin(); block.isValid(); block = block.next())
            lines_.append(block.text());
    }

    QPlainTextEdit *memo_;
    QStringList lines_;
    bool showing_ = false;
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
    const QTextCursor selection = memo_->textCursor();
    const bool whole = selection.selectionStart() == 0 &&
                       selection.selectionEnd() == memo_->document()->characterCount() - 1;
    // A part of the text can only come from the document; the whole text comes exactly as given.
    QString text = whole ? lines_->Text() : selection.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    QGuiApplication::clipboard()->setText(text);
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
