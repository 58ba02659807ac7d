#pragma once

#include "clx/Controls.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

class QFontMetrics;
class QWidget;

namespace clx {

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(rtl::TObject *Sender, TCloseAction &Action)>;

// The form's published handlers, by the names the stored description binds.
struct THandlerTable {
    std::map<QString, rtl::TNotifyEvent> Notify;
    std::map<QString, TCloseEvent> Close;
};

// A top-level window built from a stored form description.
class TForm : public TWinControl {
public:
    explicit TForm(rtl::TComponent *owner);
    ~TForm() override;
    const char *ClassName() const override { return "TForm"; }

    QString Caption() const;
    void SetCaption(const QString &caption);
    void Show();
    void Close();

    TControl *ActiveControl() const { return activeControl_; }

    const THandlerTable &Handlers() const { return handlers_; }
    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;
    void Loaded() override;

protected:
    // Reads the description from the resource, creates and sets up every
    // component; then the subclass binds its fields and calls DoCreate.
    void ReadForm(const QString &resourcePath, THandlerTable handlers);
    // Runs OnCreate through the application's dispatcher.
    void DoCreate();

    // The component of that name and class; EReadError when there is none.
    template <typename T> T *Field(const QString &name) const;

private:
    friend class FormWidget;
    bool CloseRequested();  // false when the close must not happen
    void ApplyAlignment();
    void ScaleToFont();

    THandlerTable handlers_;
    rtl::TNotifyEvent onCreate_;
    TCloseEvent onClose_;
    TControl *activeControl_ = nullptr;
    bool centred_ = false;
    int textHeight_ = 0, textWidth_ = 0;
};

// The text width the layout is scaled by: whole pixels per letter or digit.
int TextWidthOf(const QFontMetrics &metrics);

[[noreturn]] void RaiseMissingField(const QString &name);

template <typename T> T *TForm::Field(const QString &name) const
{
    T *component = dynamic_cast<T *>(FindComponent(name));
    if (!component)
        RaiseMissingField(name);
    return component;
}

} // namespace clx
