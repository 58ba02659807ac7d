#pragma once

#include "clx/Controls.h"
#include "clx/DB.h"
#include "rtl/Sets.h"

#include <array>

class QToolButton;

namespace clx {

enum TNavigateBtn {
    nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh
};
using TNavButtonSet = rtl::TSet<TNavigateBtn>;
constexpr int NavigateBtnCount = nbRefresh + 1;

// A row of buttons that move through and edit a data source's dataset. Each
// button is enabled only while its action can be carried out.
class TDBNavigator : public TControl, private TDataLink {
public:
    explicit TDBNavigator(rtl::TComponent *owner);
    ~TDBNavigator() override;
    const char *ClassName() const override { return "TDBNavigator"; }

    TDataSource *DataSource() const { return TDataLink::DataSource(); }
    void SetDataSource(TDataSource *source) { TDataLink::SetDataSource(source); }
    TNavButtonSet VisibleButtons() const { return visibleButtons_; }
    void SetVisibleButtons(TNavButtonSet buttons);
    bool ConfirmDelete() const { return confirmDelete_; }
    void SetConfirmDelete(bool confirm) { confirmDelete_ = confirm; }

    QToolButton *Button(TNavigateBtn button) const { return buttons_[size_t(button)]; }
    // What a click on the button does, through the application's dispatcher.
    void BtnClick(TNavigateBtn button);

    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

private:
    class Bar;
    friend class Bar;
    void DataEvent(db::TDataEvent event, int row, int count) override;
    void UpdateButtons();
    void Act(TNavigateBtn button);

    std::array<QToolButton *, NavigateBtnCount> buttons_{};
    TNavButtonSet visibleButtons_;
    bool confirmDelete_ = true;
};

} // namespace clx
