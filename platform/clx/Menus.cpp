#include "Menus.h"

#include "Application.h"
#include "rtl/Exceptions.h"

#include <QAction>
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
        // The toolkit toggles a checkable action by itself; the check state is ours.
        action_->setChecked(checked_);
        Click();
    });
}

TMenuItem::~TMenuItem()
{
    if (siblings_)
        siblings_->RemoveItem(this);
}

void TMenuItem::Click()
{
    if (onClick_)
        Application->Dispatch([this] { onClick_(this); }, this);
}

void TMenuItem::SetChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    action_->setCheckable(checked_ || radioItem_);
    action_->setChecked(checked_);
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
        if (!item->subMenu_) {
            item->subMenu_ = std::make_unique<QMenu>();
            item->action_->setMenu(item->subMenu_.get());
        }
        menu = item->subMenu_.get();
    } else {
        throw rtl::EReadError(QStringLiteral("A menu item belongs in a menu"));
    }
    siblings_->AddItem(this);
    menu->addAction(action_.get());
}

bool TMenuItem::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                  rtl::TStoredContext &context)
{
    if (name == QLatin1String("Caption")) {
        caption_ = value.text;
        action_->setText(caption_);
        action_->setSeparator(IsLine());
    } else if (name == QLatin1String("Checked")) {
        checked_ = value.AsBool();
        action_->setCheckable(checked_ || radioItem_);
        action_->setChecked(checked_);
    } else if (name == QLatin1String("RadioItem")) {
        radioItem_ = value.AsBool();
        action_->setCheckable(checked_ || radioItem_);
    } else if (name == QLatin1String("GroupIndex"))
        groupIndex_ = value.AsInt();
    else if (name == QLatin1String("HelpType"))
        (void)value;  // no help system
    else if (name == QLatin1String("OnClick"))
        onClick_ = context.Handler(value.text);
    else
        return rtl::TComponent::SetStoredProperty(name, value, context);
    return true;
}

} // namespace clx
