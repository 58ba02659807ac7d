/*
 * Builds popup menus and their items from a stored form and keeps the toolkit's actions in step
 * with them. SetParentComponent hangs an item under a popup menu or another item, which fills both
 * the parent's item list and its QMenu. A user's click arrives through the action's triggered
 * signal, has its check marks put back to the item's own state and then runs OnClick through the
 * application's dispatcher. Check marks thus change through SetChecked or the stored properties,
 * not through the click itself.
 */
#include "Menus.h"

#include "Application.h"
#include "rtl/Exceptions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace clx {

TMenuItem *TMenuItems::Items(int index) const
{
    if (index < 0 || index >= Count())
        rtl::RaiseListIndexError(index);
    return items_[size_t(index)];
}

TPopupMenu::TPopupMenu(rtl::TComponent *owner) : rtl::TComponent(owner), menu_(std::make_unique<QMenu>()) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(const QPoint &globalPosition) { menu_->popup(globalPosition); }

TMenuItem::TMenuItem(rtl::TComponent *owner) : rtl::TComponent(owner), action_(std::make_unique<QAction>())
{
    QObject::connect(action_.get(), &QAction::triggered, action_.get(), [this] {
        // The toolkit toggles a checkable action and its radio group by itself;
        // the check states are ours.
        ShowCheckStates();
        // Runs after the marks are restored, so the handler starts from the item's own state and
        // can change it with SetChecked.
        Click();
    });
}

TMenuItem::~TMenuItem()
{
    // The parent's list holds plain pointers and would otherwise keep one to a destroyed item.
    if (siblings_)
        siblings_->RemoveItem(this);
}

void TMenuItem::Click()
{
    if (onClick_)
        Application->Dispatch([this] { onClick_(this); }, this);
}

// Goes over all siblings because a click on one radio item also changes another. With A checked
// and B clicked, the toolkit checks B and unchecks A; the first pass unchecks B, the second checks
// A again.
void TMenuItem::ShowCheckStates()
{
    if (!siblings_) {
        action_->setChecked(checked_);
        return;
    }
    // Unchecked first: in a radio group, checking an action unchecks the others.
    for (bool pass : {false, true})
        for (int i = 0; i < siblings_->Count(); ++i)
            if (TMenuItem *item = siblings_->Items(i); item->checked_ == pass)
                item->action_->setChecked(pass);
}

// Called when the parent, RadioItem or GroupIndex is set, so these may arrive in any order. An
// item that joined group 0 first moves to its real group once GroupIndex is read.
void TMenuItem::JoinRadioGroup()
{
    if (!radioItem_ || !siblings_)
        return;
    // The toolkit draws the items of an exclusive group with a radio indicator.
    action_->setActionGroup(siblings_->RadioGroup(groupIndex_));
}

// Creates one group per index on first use, separately for each parent. ExclusiveOptional allows a
// group with nothing checked, a state the items can have.
QActionGroup *TMenuItems::RadioGroup(int groupIndex)
{
    std::unique_ptr<QActionGroup> &group = radioGroups_[groupIndex];
    if (!group) {
        group = std::make_unique<QActionGroup>(nullptr);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    return group.get();
}

TMenuItems::TMenuItems() = default;
TMenuItems::~TMenuItems() = default;

void TMenuItem::SetChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    action_->setCheckable(checked_ || radioItem_);
    action_->setChecked(checked_);
    // Ends the recursion below: a sibling being unchecked returns here and does not visit its own
    // siblings.
    if (!checked_ || !radioItem_ || !siblings_)
        return;
    for (int i = 0; i < siblings_->Count(); ++i) {
        TMenuItem *sibling = siblings_->Items(i);
        if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_)
            sibling->SetChecked(false);
    }
}

void TMenuItem::SetParentComponent(rtl::TComponent *parent)
{
    QMenu *menu = nullptr;
    if (auto *popup = dynamic_cast<TPopupMenu *>(parent)) {
        siblings_ = popup;
        menu = popup->Menu();
    } else if (auto *item = dynamic_cast<TMenuItem *>(parent)) {
        siblings_ = item;
        // The submenu is created with the first child, so an item without children stays a plain
        // entry.
        if (!item->subMenu_) {
            item->subMenu_ = std::make_unique<QMenu>();
            item->action_->setMenu(item->subMenu_.get());
        }
        menu = item->subMenu_.get();
    } else {
        throw rtl::EReadError(QStringLiteral("A menu item belongs in a menu"));
    }
    // Items are appended to the list and the QMenu together, so both keep the order in which the
    // parents are set.
    siblings_->AddItem(this);
    menu->addAction(action_.get());
    JoinRadioGroup();
}

bool TMenuItem::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                  rtl::TStoredContext &context)
{
    if (name == QLatin1String("Caption")) {
        // caption_ keeps the "-" of a line although the action shows no text, since IsLine reads
        // it.
        caption_ = value.text;
        // A line is drawn as a plain line: the toolkit would draw a separator's text.
        action_->setText(IsLine() ? QString() : caption_);
        action_->setSeparator(IsLine());
    } else if (name == QLatin1String("Checked")) {
        // Sets this item alone; unlike SetChecked, it does not clear the siblings' checked_.
        checked_ = value.AsBool();
        action_->setCheckable(checked_ || radioItem_);
        action_->setChecked(checked_);
    } else if (name == QLatin1String("RadioItem")) {
        radioItem_ = value.AsBool();
        action_->setCheckable(checked_ || radioItem_);
        JoinRadioGroup();
    } else if (name == QLatin1String("GroupIndex")) {
        groupIndex_ = value.AsInt();
        JoinRadioGroup();
    }
    else if (name == QLatin1String("HelpType"))
        (void)value;  // no help system
    else if (name == QLatin1String("OnClick"))
        onClick_ = context.Handler(value.text);
    else
        return rtl::TComponent::SetStoredProperty(name, value, context);
    return true;
}

} // namespace clx
