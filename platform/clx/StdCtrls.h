/*
 * Declares form controls that each derive from TControl and hold a pointer to one Qt widget. The
 * Qt classes are only forward declared, so including this header does not pull in theirs. A stored
 * value reaches a control by name through its SetStoredProperty override, together with a context
 * the caller passes along. The combo box and the memo also hand out their text as rtl::TStrings,
 * and each has a private helper class for it that is defined elsewhere.
 */
#pragma once

#include "clx/Controls.h"
#include "rtl/Strings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace clx {

class TLabel : public TControl {
public:
    explicit TLabel(rtl::TComponent *owner);
    const char *ClassName() const override { return "TLabel"; }
    QString Caption() const;
    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;
    // A label grows to show its whole caption.
    void Loaded() override;

private:
    QLabel *label_;
};

class TEdit : public TControl {
public:
    explicit TEdit(rtl::TComponent *owner);
    const char *ClassName() const override { return "TEdit"; }
    QString Text() const;
    void SetText(const QString &text);
    int MaxLength() const { return maxLength_; }
    void SelectAll();
    void CopyToClipboard();
    void Clear();
    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

private:
    void ApplyMaxLength(int textLength);

    QLineEdit *edit_;
    int maxLength_ = 0;  // 0: no limit
};

class TButton : public TControl {
public:
    explicit TButton(rtl::TComponent *owner);
    const char *ClassName() const override { return "TButton"; }
    QString Caption() const;
    void Click();
    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

private:
    QPushButton *button_;
    rtl::TNotifyEvent onClick_;
};

// The editable drop-down kind: a name can be picked from the list or typed.
class TComboBox : public TControl {
public:
    explicit TComboBox(rtl::TComponent *owner);
    // Declared here and defined where ItemList is complete: std::unique_ptr cannot delete an
    // incomplete type, so an implicit or inline destructor would not compile for users of this
    // header.
    ~TComboBox() override;
    const char *ClassName() const override { return "TComboBox"; }
    QString Text() const;
    void SetText(const QString &text);
    rtl::TStrings &Items();
    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

protected:
    void DoEnter() override;

private:
    class ItemList;
    QComboBox *combo_;
    // Sole owner of the helper, which is destroyed together with the control.
    std::unique_ptr<ItemList> items_;
    rtl::TNotifyEvent onEnter_;
};

class TMemo : public TControl {
public:
    explicit TMemo(rtl::TComponent *owner);
    // Out of line for the same reason as in TComboBox: LineList is incomplete here, and lines_ has
    // to delete it.
    ~TMemo() override;
    const char *ClassName() const override { return "TMemo"; }
    rtl::TStrings &Lines();
    void SelectAll();
    void CopyToClipboard();
    void Clear();
    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

private:
    class LineList;
    QPlainTextEdit *memo_;
    std::unique_ptr<LineList> lines_;
};

} // namespace clx
