#pragma once

#include "rtl/Classes.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace clx {

class TPopupMenu;
class TWinControl;

enum class TAlign { alNone, alRight };

// A visible component over one Qt widget. Bounds are kept as the description
// gives them (scaled to the font when the form is read) and applied to the widget.
class TControl : public rtl::TComponent {
public:
    TControl(rtl::TComponent *owner, QWidget *widget);
    ~TControl() override;

    QWidget *Widget() const { return widget_; }

    int Left() const { return bounds_.x(); }
    int Top() const { return bounds_.y(); }
    int Width() const { return bounds_.width(); }
    int Height() const { return bounds_.height(); }
    void SetBounds(const QRect &bounds);
    TAlign Align() const { return align_; }

    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    int TabOrder() const { return tabOrder_; }

    TWinControl *Parent() const { return parent_; }
    void SetParentComponent(rtl::TComponent *parent) override;
    // Attaches the widget to its parent's; the form does it in tab order.
    void AttachToParent();
    // Scales position and size, as the form does when its font measures otherwise.
    void ScaleBy(double horizontal, double vertical);

    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

protected:
    // The control received the input focus from the user (not from a popup or
    // from the window becoming active again).
    virtual void DoEnter() {}
    // Fires a handler through the application's dispatcher.
    void Fire(const rtl::TNotifyEvent &event);

private:
    friend class ControlEvents;
    QPointer<QWidget> widget_;
    QRect bounds_;
    TAlign align_ = TAlign::alNone;
    bool visible_ = true;
    int tabOrder_ = -1;
    TWinControl *parent_ = nullptr;
    TPopupMenu *popupMenu_ = nullptr;
};

// A control that other controls sit in.
class TWinControl : public TControl {
public:
    using TControl::TControl;
};

} // namespace clx
