/*
 * Implements a form as a top-level Qt window whose contents come from a stored description.
 * ReadForm keeps the handler table, parses the resource and has the components built; Loaded then
 * attaches the controls, scales them to the font in use and aligns them. Close and resize events
 * travel back from the window widget to the form, which decides whether to close and realigns its
 * controls. The form's handlers run through the application's dispatcher.
 */
#include "Forms.h"

#include "Application.h"
#include "FormReader.h"
#include "X11.h"
#include "rtl/Exceptions.h"
#include "rtl/StoredComponent.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QScreen>
#include <algorithm>
#include <vector>

namespace clx {

class FormWidget : public QWidget {
public:
    // Only stores the pointer: the widget is created while the form's base class is not yet
    // constructed, so the form must not be used here.
    explicit FormWidget(TForm *form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (form_->CloseRequested())
            event->accept();
        else
            event->ignore();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        form_->ApplyAlignment();
    }

private:
    TForm *form_;
};

void RaiseMissingField(const QString &name)
{
    throw rtl::EReadError(QStringLiteral("The form has no component %1 of the expected class").arg(name));
}

TForm::TForm(rtl::TComponent *owner) : TWinControl(owner, new FormWidget(this))
{
    KeepEmptyTitleEmpty(Widget());
}

TForm::~TForm()
{
    // The components go while the form's own members still exist, before the application is told.
    // Application may already be null at this point.
    DestroyComponents();
    if (Application)
        Application->FormDestroyed(this);
}

QString TForm::Caption() const { return Widget()->windowTitle(); }

void TForm::SetCaption(const QString &caption) { Widget()->setWindowTitle(caption); }

void TForm::Show()
{
    // Centred with the window manager's frame, which it adds only after mapping.
    if (centred_)
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            // The frame is centred as a whole, because move places a window by its frame's corner.
            // A 400 by 300 window with margins of 4 at the sides and bottom and 24 on top is
            // centred as 408 by 328.
            QRect frame = QRect(QPoint(), Widget()->size()).marginsAdded(FrameExtentsBeforeMap(Widget()));
            frame.moveCenter(screen->availableGeometry().center());
            Widget()->move(frame.topLeft());
        }
    Widget()->show();
    if (activeControl_)
        activeControl_->Widget()->setFocus(Qt::OtherFocusReason);
}

// Sends a close event, so CloseRequested can still refuse.
void TForm::Close() { Widget()->close(); }

void TForm::ReadForm(const QString &resourcePath, THandlerTable handlers)
{
    // Must be set before the components are read, as OnCreate and OnClose are looked up in it by
    // name.
    handlers_ = std::move(handlers);
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::EReadError(QStringLiteral("Resource %1 not found").arg(resourcePath));
    const TStoredObject description = ParseFormText(QString::fromUtf8(file.readAll()));
    // A description written for another form class is refused before any component is created.
    if (description.ClassName != QLatin1String(ClassName()))
        throw rtl::EReadError(QStringLiteral("Line %1: the description is of class %2, not %3")
                                  .arg(description.Line)
                                  .arg(description.ClassName, QLatin1String(ClassName())));
    ReadComponents(*this, description);
}

void TForm::DoCreate()
{
    if (onCreate_)
        Application->Dispatch([this] { onCreate_(this); }, this);
}

bool TForm::CloseRequested()
{
    // The handler receives the action by reference and may change it. The window stays open when
    // the handler sets caNone or when Dispatch returns false.
    TCloseAction action = TCloseAction::caHide;
    if (onClose_ && !Application->Dispatch([&] { onClose_(this, action); }, this))
        return false;
    if (action == TCloseAction::caNone)
        return false;
    // Closing the main form ends the application; closing another form only hides its window.
    if (Application->MainForm() == this)
        Application->Terminate();
    return true;
}

bool TForm::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                              rtl::TStoredContext &context)
{
    if (name == QLatin1String("Caption"))
        SetCaption(value.text);
    else if (name == QLatin1String("Width"))
        Widget()->resize(value.AsInt(), Widget()->height());
    else if (name == QLatin1String("Height"))
        Widget()->resize(Widget()->width(), value.AsInt());
    else if (name == QLatin1String("Left") || name == QLatin1String("Top"))
        return rtl::TComponent::SetStoredProperty(name, value, context);
    else if (name == QLatin1String("Position"))
        centred_ = value.text == QLatin1String("poScreenCenter");
    else if (name == QLatin1String("Color")) {
        // clBackground is accepted without changing anything; any other colour stops the reading.
        if (value.text != QLatin1String("clBackground"))
            throw rtl::EReadError(QStringLiteral("Unsupported colour %1").arg(value.text));
    } else if (name == QLatin1String("ActiveControl")) {
        // The control may be described after this property, since all components exist before the
        // first property is set. Show gives it the focus.
        activeControl_ = rtl::StoredComponent<TControl>(value, context, "control");
    } else if (name == QLatin1String("HorzScrollBar.Range") ||
               name == QLatin1String("VertScrollBar.Range") ||
               name == QLatin1String("PixelsPerInch"))
        (void)value.AsInt();  // the window does not scroll; kept for the designer
    else if (name == QLatin1String("TextHeight"))
        textHeight_ = value.AsInt();
    else if (name == QLatin1String("TextWidth"))
        textWidth_ = value.AsInt();
    else if (name == QLatin1String("OnCreate"))
        onCreate_ = context.Handler(value.text);
    else if (name == QLatin1String("OnClose")) {
        // Close handlers take an action as well as the sender, so they have their own table and do
        // not go through the context.
        const auto found = handlers_.Close.find(value.text);
        if (found == handlers_.Close.end())
            throw rtl::EReadError(QStringLiteral("Handler %1 does not exist").arg(value.text));
        onClose_ = found->second;
    } else
        return false;
    return true;
}

void TForm::Loaded()
{
    // Non-visual components are left out. The stable sort keeps controls with equal tab order in
    // the order they were created.
    std::vector<TControl *> controls;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto *control = dynamic_cast<TControl *>(Components(i)))
            controls.push_back(control);
    // Attaching in tab order makes Qt's focus chain follow it.
    std::stable_sort(controls.begin(), controls.end(),
                     [](TControl *a, TControl *b) { return a->TabOrder() < b->TabOrder(); });
    for (TControl *control : controls)
        control->AttachToParent();
    // Scaling comes before alignment, because a right-aligned control is placed by its scaled
    // width.
    ScaleToFont();
    ApplyAlignment();
}

// The width that captions set in the font measure: the average advance of the
// letters and digits, in whole pixels as the stored width is. The toolkit's
// average character width counts narrow punctuation too and makes every control
// too narrow for its caption.
int TextWidthOf(const QFontMetrics &metrics)
{
    static const QString sample =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // The sample has 62 characters, so a total advance of 450 pixels gives 7.26, rounded to 7.
    return qRound(double(metrics.horizontalAdvance(sample)) / double(sample.size()));
}

void TForm::ScaleToFont()
{
    const QFontMetrics metrics(Widget()->font());
    const int width = TextWidthOf(metrics);
    // Without stored metrics, or without a font to measure, the layout stays as stored.
    if (textHeight_ <= 0 || textWidth_ <= 0 || width <= 0 || metrics.height() <= 0)
        return;
    // A stored width of 6 and a measured width of 7 stretch the layout by 7/6, about 1.17, across.
    // The height has its own factor.
    const double horizontal = double(width) / textWidth_;
    const double vertical = double(metrics.height()) / textHeight_;
    // Equal whole numbers divide to exactly 1.0, so the comparison needs no tolerance.
    if (horizontal == 1.0 && vertical == 1.0)
        return;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto *control = dynamic_cast<TControl *>(Components(i)))
            control->ScaleBy(horizontal, vertical);
}

void TForm::ApplyAlignment()
{
    // Runs on each resize as well as after loading. In a 400 by 300 window, a right-aligned
    // control 80 wide goes to x = 320 and takes the full height of 300; its width is kept.
    const QSize client = Widget()->size();
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto *control = dynamic_cast<TControl *>(Components(i));
            control && control->Align() == TAlign::alRight)
            control->SetBounds(QRect(client.width() - control->Width(), 0, control->Width(), client.height()));
}

} // namespace clx
