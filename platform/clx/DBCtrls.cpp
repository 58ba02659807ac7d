/*
 * Builds a row of ten buttons that drive a dataset, and the focus handling that makes them act as
 * one control. A click, or Space on the marked button, reaches BtnClick, which runs Act inside the
 * application's dispatcher. Act calls the dataset, and notifications come back through DataEvent,
 * which works out again which buttons are enabled. The bar widget holds the index of the focused
 * button; the buttons never take the focus themselves and ask the bar, while painting, whether to
 * draw the mark.
 */
#include "DBCtrls.h"

#include "Application.h"
#include "rtl/StoredComponent.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>
#include <QWidget>

namespace clx {
namespace {

struct ButtonLook {
    const char *glyph;
    const char *hint;
};

// Indexed by TNavigateBtn, so the entries must stay in the order of the enum.
constexpr std::array<ButtonLook, NavigateBtnCount> looks{{
    {"|\u25C0", "First record"},
    {"\u25C0", "Prior record"},
    {"\u25B6", "Next record"},
    {"\u25B6|", "Last record"},
    {"+", "Insert record"},
    {"\u2212", "Delete record"},
    {"\u25B2", "Edit record"},
    {"\u2714", "Post edit"},
    {"\u2716", "Cancel edit"},
    {"\u21BB", "Refresh data"},
}};

// Also in enum order. The names serve twice: as object names of the buttons and as the element
// names by which a stored VisibleButtons set is read.
constexpr std::array<const char *, NavigateBtnCount> buttonNames{
    "nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert",
    "nbDelete", "nbEdit", "nbPost", "nbCancel", "nbRefresh"};

} // namespace

// The navigator is one stop of the tab cycle, also while every button is
// disabled; while it has the focus, the arrow keys pick a button and Space
// presses it, as in a tool bar.
class TDBNavigator::Bar : public QWidget {
public:
    explicit Bar(TDBNavigator *navigator) : navigator_(navigator) { setFocusPolicy(Qt::TabFocus); }
    // Index into buttons_. It is kept while the focus is elsewhere, so the mark returns to the
    // same button.
    int focused = 0;

    // Marks the focused button while the navigator has the focus.
    bool ShowsFocusOn(const QToolButton *button) const
    {
        return hasFocus() && button == navigator_->buttons_[size_t(focused)];
    }
    void FocusButton(int index)
    {
        focused = index;
        // Repaints the whole row, because the button that loses the mark must be redrawn as well
        // as the one that gets it. Entries are null until the constructor has filled them.
        for (QToolButton *button : navigator_->buttons_)
            if (button)
                button->update();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            Step(-1);
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            Step(1);
            break;
        case Qt::Key_Space:
            // A disabled button can hold the mark; Space is then used up without any action.
            if (navigator_->buttons_[size_t(focused)]->isEnabled())
                navigator_->buttons_[size_t(focused)]->click();
            break;
        default:
            QWidget::keyPressEvent(event);
        }
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        // The index does not change here; the call only repaints, since the mark depends on
        // hasFocus() too.
        FocusButton(focused);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        FocusButton(focused);
    }

private:
    // To the next shown button in that direction; the ends do not wrap.
    void Step(int direction)
    {
        // With only nbFirst (0) and nbNext (2) shown, Right from 0 skips 1 and stops at 2. Right
        // again runs up to 10 without a match and leaves the focus where it was.
        for (int i = focused + direction; i >= 0 && i < NavigateBtnCount; i += direction)
            if (navigator_->visibleButtons_.Contains(TNavigateBtn(i))) {
                FocusButton(i);
                return;
            }
    }

    TDBNavigator *navigator_;
};

// A navigator button draws the navigator's focus mark.
class NavigatorButton : public QToolButton {
public:
    NavigatorButton(QWidget *parent, std::function<bool(const QToolButton *)> showsFocus)
        : QToolButton(parent), showsFocus_(std::move(showsFocus)) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The button is painted first, so that the focus frame lies on top of it.
        QToolButton::paintEvent(event);
        if (!showsFocus_(this))
            return;
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(3, 3, -3, -3);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }

private:
    std::function<bool(const QToolButton *)> showsFocus_;
};

// The Bar receives this before the navigator's own members exist, so its constructor may only
// store the pointer. The buttons are children of the bar, and Qt deletes them with it; buttons_
// merely refers to them.
TDBNavigator::TDBNavigator(rtl::TComponent *owner)
    : TControl(owner, new Bar(this)),
      visibleButtons_{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh}
{
    auto *layout = new QHBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < NavigateBtnCount; ++i) {
        Bar *bar = static_cast<Bar *>(Widget());
        auto *button = new NavigatorButton(bar, [bar](const QToolButton *b) { return bar->ShowsFocusOn(b); });
        button->setObjectName(QLatin1String(buttonNames[size_t(i)]));
        button->setText(QString::fromUtf8(looks[size_t(i)].glyph));
        button->setToolTip(QLatin1String(looks[size_t(i)].hint));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // A click leaves the focus in the grid, whose open editor hands its text over first.
        button->setFocusPolicy(Qt::NoFocus);
        // The mark moves to the clicked button before the action runs, so arrow keys later go on
        // from there.
        QObject::connect(button, &QToolButton::clicked, Widget(), [this, bar, i] {
            bar->FocusButton(i);
            BtnClick(TNavigateBtn(i));
        });
        layout->addWidget(button);
        buttons_[size_t(i)] = button;
    }
    // Qt creates widgets enabled; this brings the buttons in line with the dataset state from the
    // start.
    UpdateButtons();
}

TDBNavigator::~TDBNavigator() = default;

void TDBNavigator::SetVisibleButtons(TNavButtonSet buttons)
{
    visibleButtons_ = buttons;
    // Hidden buttons stay in the layout and in buttons_, and UpdateButtons keeps their enabled
    // state current.
    for (int i = 0; i < NavigateBtnCount; ++i)
        buttons_[size_t(i)]->setVisible(buttons.Contains(TNavigateBtn(i)));
}

void TDBNavigator::BtnClick(TNavigateBtn button)
{
    Application->Dispatch([&] { Act(button); }, this);
}

// First, Prior, Next, Last, Insert and Post go through UpdateRecordThen; Delete, Edit, Cancel and
// Refresh call the dataset directly. Without an active dataset nothing happens.
void TDBNavigator::Act(TNavigateBtn button)
{
    db::TDataSet *dataSet = ActiveDataSet();
    if (!dataSet)
        return;
    switch (button) {
    case nbFirst:
        UpdateRecordThen(&db::TDataSet::First);
        break;
    case nbPrior:
        UpdateRecordThen(&db::TDataSet::Prior);
        break;
    case nbNext:
        UpdateRecordThen(&db::TDataSet::Next);
        break;
    case nbLast:
        UpdateRecordThen(&db::TDataSet::Last);
        break;
    case nbInsert:
        UpdateRecordThen(&db::TDataSet::Insert);
        break;
    case nbDelete:
        if (!confirmDelete_ || ConfirmRecordDelete(Widget()))
            if (ActiveDataSet() == dataSet)
                dataSet->Delete();
        break;
    case nbEdit:
        dataSet->Edit();
        break;
    case nbPost:
        UpdateRecordThen(&db::TDataSet::Post);
        break;
    case nbCancel:
        dataSet->Cancel();
        break;
    case nbRefresh:
        dataSet->Refresh();
        break;
    }
}

// The kind of event does not matter: the states are cheap to compute and are all derived afresh.
void TDBNavigator::DataEvent(db::TDataEvent, int, int) { UpdateButtons(); }

// Derives each state from the row number, the row count and the dataset state. With 5 rows, row 0
// disables first and prior, row 4 disables next and last. Without a dataset the row is -1 and the
// count 0, so onRow is false.
void TDBNavigator::UpdateButtons()
{
    const db::TDataSet *dataSet = ActiveDataSet();
    const db::TDataSetState state = State();
    const bool editing = db::IsEditing(state);
    const int rows = dataSet ? dataSet->RecordCount() : 0;
    const int row = dataSet ? dataSet->RecNo() : -1;
    const bool onRow = row >= 0 && row < rows;
    const bool browsing = state == db::TDataSetState::dsBrowse;
    // The order must match TNavigateBtn, as the loop below pairs the two by index.
    const std::array<bool, NavigateBtnCount> enabled{
        onRow && row > 0,           // first
        onRow && row > 0,           // prior
        onRow && row + 1 < rows,    // next
        onRow && row + 1 < rows,    // last
        dataSet != nullptr,         // insert
        onRow,                      // delete
        browsing && onRow,          // edit
        editing,                    // post
        editing,                    // cancel
        browsing,                   // refresh
    };
    for (int i = 0; i < NavigateBtnCount; ++i)
        buttons_[size_t(i)]->setEnabled(enabled[size_t(i)]);
}

// Returns true for the three properties handled here and leaves any other name to TControl.
bool TDBNavigator::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                     rtl::TStoredContext &context)
{
    if (name == QLatin1String("DataSource")) {
        SetDataSource(rtl::StoredComponent<TDataSource>(value, context, "data source"));
    } else if (name == QLatin1String("VisibleButtons"))
        SetVisibleButtons(rtl::SetFromStored<TNavigateBtn>(value, buttonNames));
    else if (name == QLatin1String("ConfirmDelete"))
        SetConfirmDelete(value.AsBool());
    else
        return TControl::SetStoredProperty(name, value, context);
    return true;
}

} // namespace clx
