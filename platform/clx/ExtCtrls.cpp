/*
 * Keeps a list of strings and a column of radio buttons in step, with one chosen index that is -1
 * when nothing is chosen. Editing the strings rebuilds the buttons, whose ids are the string
 * positions, and then reapplies the index. A click writes the button's id to the index, while code
 * goes through SetItemIndex, which updates both.
 */
#include "ExtCtrls.h"

#include "rtl/Exceptions.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace clx {

class TRadioGroup::ItemList : public rtl::TStrings {
public:
    explicit ItemList(TRadioGroup *group) : group_(group) {}
    int Count() const override { return int(items_.size()); }
    QString Strings(int index) const override
    {
        CheckIndex(index);
        return items_.at(index);
    }
    void Add(const QString &text) override
    {
        items_.append(text);
        group_->Rebuild();
    }
    void Clear() override
    {
        items_.clear();
        group_->Rebuild();
    }

private:
    TRadioGroup *group_;
    QStringList items_;
};

TRadioGroup::TRadioGroup(rtl::TComponent *owner)
    : TControl(owner, new QGroupBox), box_(static_cast<QGroupBox *>(Widget())),
      buttons_(new QButtonGroup(box_))
{
    box_->setLayout(new QVBoxLayout);
    box_->layout()->setContentsMargins(8, 4, 8, 4);
    box_->layout()->setSpacing(0);
    items_ = std::make_unique<ItemList>(this);
    // idClicked does not fire for setChecked, so SetItemIndex has to store the index itself.
    QObject::connect(buttons_, &QButtonGroup::idClicked, box_, [this](int id) { itemIndex_ = id; });
}

TRadioGroup::~TRadioGroup() = default;

QString TRadioGroup::Caption() const { return box_->title(); }

rtl::TStrings &TRadioGroup::Items() { return *items_; }

void TRadioGroup::SetItemIndex(int index)
{
    // With three items, 3 becomes -1. An index set before the items exist is lost in the same way.
    if (index < -1 || index >= items_->Count())
        index = -1;
    itemIndex_ = index;
    if (QAbstractButton *button = buttons_->button(index))
        button->setChecked(true);
    else if (QAbstractButton *checked = buttons_->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // the moment.
        buttons_->setExclusive(false);
        checked->setChecked(false);
        buttons_->setExclusive(true);
    }
}

void TRadioGroup::Rebuild()
{
    // buttons() returns a copy of the list, so the removals do not disturb the loop. Deleting a
    // button also takes it out of the layout.
    for (QAbstractButton *button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    for (int i = 0; i < items_->Count(); ++i) {
        auto *button = new QRadioButton(items_->Strings(i), box_);
        buttons_->addButton(button, i);
        box_->layout()->addWidget(button);
    }
    // The new buttons start unchecked. After Clear the count is 0, so the index falls to -1.
    SetItemIndex(itemIndex_);
}

bool TRadioGroup::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                    rtl::TStoredContext &context)
{
    if (name == QLatin1String("Caption"))
        box_->setTitle(value.text);
    else if (name == QLatin1String("Items.Strings"))
        items_->Assign(value.items);
    else if (name == QLatin1String("ItemIndex"))
        SetItemIndex(value.AsInt());
    else
        return TControl::SetStoredProperty(name, value, context);
    return true;
}

} // namespace clx
