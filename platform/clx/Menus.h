/*
 * Declares a popup menu and its items as components over Qt's menus and actions. Both inherit
 * TMenuItems, so an item can hold a submenu just as a menu holds items. Each item points back to
 * the list it sits in, through which it finds its siblings and their radio groups.
 */
#pragma once

#include "rtl/Classes.h"

#include <QPoint>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;

namespace clx {

class TMenuItem;

// The items a menu or a menu item holds, in menu order.
class TMenuItems {
public:
    TMenuItems();
    // Defined in the source file, because destroying the groups needs the complete QActionGroup.
    ~TMenuItems();
    int Count() const { return int(items_.size()); }
    TMenuItem *Items(int index) const;

protected:
    void AddItem(TMenuItem *item) { items_.push_back(item); }
    void RemoveItem(TMenuItem *item) { std::erase(items_, item); }
    // The toolkit's group of the radio items of one group index.
    QActionGroup *RadioGroup(int groupIndex);
    // Lets an item call the protected methods on its parent, which it knows as a plain TMenuItems.
    friend class TMenuItem;

private:
    // Not owned; an item removes itself when destroyed.
    std::vector<TMenuItem *> items_;
    std::map<int, std::unique_ptr<QActionGroup>> radioGroups_;
};

class TPopupMenu : public rtl::TComponent, public TMenuItems {
public:
    explicit TPopupMenu(rtl::TComponent *owner);
    ~TPopupMenu() override;
    const char *ClassName() const override { return "TPopupMenu"; }

    QMenu *Menu() const { return menu_.get(); }
    void Popup(const QPoint &globalPosition);

private:
    std::unique_ptr<QMenu> menu_;
};

class TMenuItem : public rtl::TComponent, public TMenuItems {
public:
    explicit TMenuItem(rtl::TComponent *owner);
    ~TMenuItem() override;
    const char *ClassName() const override { return "TMenuItem"; }

    QString Caption() const { return caption_; }
    bool Checked() const { return checked_; }
    // Checking a radio item unchecks the other radio items of its group under the same parent.
    void SetChecked(bool checked);
    bool RadioItem() const { return radioItem_; }
    int GroupIndex() const { return groupIndex_; }
    bool IsLine() const { return caption_ == QLatin1String("-"); }
    QAction *Action() const { return action_.get(); }
    void Click();

    void SetParentComponent(rtl::TComponent *parent) override;
    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

private:
    void ShowCheckStates();
    void JoinRadioGroup();

    // Null until SetParentComponent has run.
    TMenuItems *siblings_ = nullptr;
    // Null until the first child item is added.
    std::unique_ptr<QMenu> subMenu_;
    std::unique_ptr<QAction> action_;
    QString caption_;
    // The state that counts; the action's own check mark is reset from it after a click.
    bool checked_ = false;
    bool radioItem_ = false;
    int groupIndex_ = 0;
    rtl::TNotifyEvent onClick_;
};

} // namespace clx
