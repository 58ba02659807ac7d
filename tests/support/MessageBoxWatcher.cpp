/*
 * Polls for a modal message box with a timer, which keeps firing inside the box's own event loop
 * while the code that opened the box is blocked.
 */
#include "MessageBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace testsupport {

class TMessageBoxWatcher::TPoll : public QTimer {
public:
    TPoll(TMessageBoxWatcher &watcher, QMessageBox::StandardButton button) : watcher_(watcher), button_(button)
    {
        setInterval(5);
        connect(this, &QTimer::timeout, this, [this] { Answer(); });
        start();
    }

private:
    void Answer()
    {
        // Other modal dialogs fail the cast and are left open.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        ++watcher_.count_;
        // The box is recorded before it is answered, since the click closes it and its owner may
        // then destroy it.
        if (!watcher_.seen_)
            watcher_.seen_ = TSeenBox{box->text(), box->windowTitle(), box->icon() == QMessageBox::Critical,
                                      int(box->buttons().size()), box->parentWidget()};
        if (QAbstractButton *button = Button(*box))
            button->click();
        else
            box->reject();
    }

    QAbstractButton *Button(QMessageBox &box) const
    {
        if (button_ != QMessageBox::NoButton)
            return box.button(button_);
        if (box.defaultButton())
            return box.defaultButton();
        return box.buttons().isEmpty() ? nullptr : box.buttons().first();
    }

    TMessageBoxWatcher &watcher_;
    QMessageBox::StandardButton button_;
};

TMessageBoxWatcher::TMessageBoxWatcher(QMessageBox::StandardButton button)
    : poll_(std::make_unique<TPoll>(*this, button))
{
}

// Defined here, where TPoll is complete, because unique_ptr needs the full type to delete it.
TMessageBoxWatcher::~TMessageBoxWatcher() = default;

} // namespace testsupport
