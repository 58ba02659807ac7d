#include "DBCtrls.h"

#include "Application.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

namespace clx {
namespace {

struct ButtonLook {
    const char *glyph;
    const char *hint;
};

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

constexpr std::array<const char *, NavigateBtnCount> buttonNames{
    "nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert",
    "nbDelete", "nbEdit", "nbPost", "nbCancel", "nbRefresh"};

} // namespace

TDBNavigator::TDBNavigator(rtl::TComponent *owner)
    : TControl(owner, new QWidget),
      visibleButtons_{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh}
{
    auto *layout = new QHBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < NavigateBtnCount; ++i) {
        auto *button = new QToolButton(Widget());
        button->setObjectName(QLatin1String(buttonNames[size_t(i)]));
        button->setText(QString::fromUtf8(looks[size_t(i)].glyph));
        button->setToolTip(QLatin1String(looks[size_t(i)].hint));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The focus stays in the grid, whose open editor hands its text over first.
        button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QToolButton::clicked, Widget(), [this, i] { BtnClick(TNavigateBtn(i)); });
        layout->addWidget(button);
        buttons_[size_t(i)] = button;
    }
    UpdateButtons();
}

TDBNavigator::~TDBNavigator() = default;

void TDBNavigator::SetVisibleButtons(TNavButtonSet buttons)
{
    visibleButtons_ = buttons;
    for (int i = 0; i < NavigateBtnCount; ++i)
        buttons_[size_t(i)]->setVisible(buttons.Contains(TNavigateBtn(i)));
}

void TDBNavigator::BtnClick(TNavigateBtn button)
{
    Application->Dispatch([&] { Act(button); }, this);
}

void TDBNavigator::Act(TNavigateBtn button)
{
    db::TDataSet *dataSet = Active() ? DataSet() : nullptr;
    if (!dataSet)
        return;
    switch (button) {
    case nbFirst:
        DataSource()->UpdateRecord();
        dataSet->First();
        break;
    case nbPrior:
        DataSource()->UpdateRecord();
        dataSet->Prior();
        break;
    case nbNext:
        DataSource()->UpdateRecord();
        dataSet->Next();
        break;
    case nbLast:
        DataSource()->UpdateRecord();
        dataSet->Last();
        break;
    case nbInsert:
        DataSource()->UpdateRecord();
        dataSet->Insert();
        break;
    case nbDelete:
        if (!confirmDelete_ || ConfirmRecordDelete(Widget()))
            if (Active() && DataSet() == dataSet)
                dataSet->Delete();
        break;
    case nbEdit:
        dataSet->Edit();
        break;
    case nbPost:
        DataSource()->UpdateRecord();
        dataSet->Post();
        break;
    case nbCancel:
        dataSet->Cancel();
        break;
    case nbRefresh:
        dataSet->Refresh();
        break;
    }
}

void TDBNavigator::DataEvent(db::TDataEvent, int, int) { UpdateButtons(); }

void TDBNavigator::UpdateButtons()
{
    const db::TDataSet *dataSet = Active() ? DataSet() : nullptr;
    const db::TDataSetState state = State();
    const bool editing = state == db::TDataSetState::dsEdit || state == db::TDataSetState::dsInsert;
    const int rows = dataSet ? dataSet->RecordCount() : 0;
    const int row = dataSet ? dataSet->RecNo() : -1;
    const bool onRow = row >= 0 && row < rows;
    const bool browsing = state == db::TDataSetState::dsBrowse;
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

bool TDBNavigator::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                     rtl::TStoredContext &context)
{
    if (name == QLatin1String("DataSource")) {
        auto *source = dynamic_cast<TDataSource *>(context.Component(value.text));
        if (!source)
            throw rtl::EReadError(QStringLiteral("%1 is not a data source").arg(value.text));
        SetDataSource(source);
    } else if (name == QLatin1String("VisibleButtons"))
        SetVisibleButtons(SetFromStored<TNavigateBtn>(value, buttonNames));
    else if (name == QLatin1String("ConfirmDelete"))
        SetConfirmDelete(value.AsBool());
    else
        return TControl::SetStoredProperty(name, value, context);
    return true;
}

} // namespace clx
