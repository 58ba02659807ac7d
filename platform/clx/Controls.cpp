/*
 * Ties each component to a Qt widget and carries stored properties, focus and handlers between the
 * two. While a description is read, SetStoredProperty gathers the bounds and visibility, and
 * SetParentComponent records the parent without touching the widget tree. AttachToParent later
 * puts the widget into its parent and applies what was gathered. Handlers leave through Fire,
 * which hands them to the application's Dispatch.
 */
#include "Controls.h"

#include "Application.h"
#include "Menus.h"
#include "rtl/Exceptions.h"
#include "rtl/StoredComponent.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFocusEvent>

namespace clx {

class ControlEvents : public QObject {
public:
    // The widget is the filter's QObject parent, so the filter is deleted along with it.
    ControlEvents(TControl *control) : QObject(control->Widget()), control_(control) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                control_->DoEnter();
        }
        // Returning false passes the event on; the filter only watches, and the widget still
        // handles its own focus.
        return false;
    }

private:
    TControl *control_;
};

TControl::TControl(rtl::TComponent *owner, QWidget *widget) : rtl::TComponent(owner), widget_(widget)
{
    widget_->installEventFilter(new ControlEvents(this));
}

TControl::~TControl()
{
    // Qt may have deleted the widget already together with its parent widget. The QPointer is then
    // null and the delete does nothing.
    delete widget_.data();
}

void TControl::SetBounds(const QRect &bounds)
{
    bounds_ = bounds;
    widget_->setGeometry(bounds);
}

bool TControl::Enabled() const { return widget_->isEnabled(); }

void TControl::SetEnabled(bool enabled) { widget_->setEnabled(enabled); }

void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    // A widget without a parent would appear as a window of its own, so until a parent is set the
    // wish is only remembered for AttachToParent.
    if (parent_)
        widget_->setVisible(visible);
}

void TControl::SetParentComponent(rtl::TComponent *parent)
{
    // The cast gives null both for a missing parent and for one that is not a TWinControl; either
    // raises.
    parent_ = dynamic_cast<TWinControl *>(parent);
    if (!parent_)
        throw rtl::EReadError(QStringLiteral("%1 cannot hold the control %2")
                                  .arg(parent ? parent->Name() : QString(), Name()));
}

void TControl::AttachToParent()
{
    // Needs parent_ to be set. QWidget::setParent hides the widget, so the visibility has to be
    // applied after it.
    widget_->setParent(parent_->Widget());
    widget_->setGeometry(bounds_);
    widget_->setVisible(visible_);
}

void TControl::ScaleBy(double horizontal, double vertical)
{
    // Each value is cut toward zero on its own: a left of 7 scaled by 1.5 becomes 10.
    SetBounds(QRect(int(bounds_.x() * horizontal), int(bounds_.y() * vertical),
                    int(bounds_.width() * horizontal), int(bounds_.height() * vertical)));
}

void TControl::Fire(const rtl::TNotifyEvent &event)
{
    // An unassigned event is skipped before Dispatch, so it causes no busy cursor. Capturing by
    // reference works because Dispatch runs the handler before it returns.
    if (event)
        Application->Dispatch([&] { event(this); }, this);
}

bool TControl::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                 rtl::TStoredContext &context)
{
    // The move calls keep the size and the set calls keep the position, so the four bounds can
    // arrive in any order.
    if (name == QLatin1String("Left"))
        bounds_.moveLeft(value.AsInt());
    else if (name == QLatin1String("Top"))
        bounds_.moveTop(value.AsInt());
    else if (name == QLatin1String("Width"))
        bounds_.setWidth(value.AsInt());
    else if (name == QLatin1String("Height"))
        bounds_.setHeight(value.AsInt());
    else if (name == QLatin1String("TabOrder"))
        tabOrder_ = value.AsInt();
    else if (name == QLatin1String("Visible"))
        visible_ = value.AsBool();
    else if (name == QLatin1String("Enabled"))
        SetEnabled(value.AsBool());
    else if (name == QLatin1String("Align")) {
        if (value.text == QLatin1String("alRight"))
            align_ = TAlign::alRight;
        else if (value.text == QLatin1String("alNone"))
            align_ = TAlign::alNone;
        else
            throw rtl::EReadError(QStringLiteral("Unsupported alignment %1").arg(value.text));
    } else if (name == QLatin1String("PopupMenu")) {
        popupMenu_ = rtl::StoredComponent<TPopupMenu>(value, context, "popup menu");
        widget_->setContextMenuPolicy(Qt::CustomContextMenu);
        // The widget is also the connection's context, so the connection ends with it.
        QObject::connect(widget_, &QWidget::customContextMenuRequested, widget_, [this](const QPoint &at) {
            // A scrolling view reports the point in its viewport's coordinates.
            auto *area = qobject_cast<QAbstractScrollArea *>(widget_.data());
            popupMenu_->Popup((area ? area->viewport() : widget_.data())->mapToGlobal(at));
        });
    } else
        return rtl::TComponent::SetStoredProperty(name, value, context);
    // Reached after each property handled here, so the widget follows the bounds even while they
    // are only partly read.
    widget_->setGeometry(bounds_);
    return true;
}

} // namespace clx
