#pragma once

#include "clx/Controls.h"
#include "rtl/Strings.h"

#include <memory>

class QButtonGroup;
class QGroupBox;

namespace clx {

// A captioned group of radio buttons in one column; one tab stop, whose arrow
// keys choose the item.
class TRadioGroup : public TControl {
public:
    explicit TRadioGroup(rtl::TComponent *owner);
    ~TRadioGroup() override;
    const char *ClassName() const override { return "TRadioGroup"; }

    QString Caption() const;
    rtl::TStrings &Items();
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);

    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

private:
    class ItemList;
    void Rebuild();

    QGroupBox *box_;
    QButtonGroup *buttons_;
    std::unique_ptr<ItemList> items_;
    int itemIndex_ = -1;
};

} // namespace clx
