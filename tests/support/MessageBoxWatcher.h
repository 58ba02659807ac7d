#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace testsupport {

// What a modal message box showed before the watcher answered it.
struct TSeenBox {
    QString Text;
    QString Title;
    bool Critical = false;
    int Buttons = 0;
    const QWidget *Parent = nullptr;
};

// Answers every modal message box shown while it lives, records the first and
// counts them all.
// Arm it before the action that may show a box: the box's own event loop runs
// the watcher. It presses the given button, or the box's default (else its
// first) button when none is given; a box without the given button is rejected.
class TMessageBoxWatcher {
public:
    explicit TMessageBoxWatcher(QMessageBox::StandardButton button = QMessageBox::NoButton);
    ~TMessageBoxWatcher();
    TMessageBoxWatcher(const TMessageBoxWatcher &) = delete;
    TMessageBoxWatcher &operator=(const TMessageBoxWatcher &) = delete;

    const std::optional<TSeenBox> &Seen() const { return seen_; }
    int Count() const { return count_; }

private:
    class TPoll;
    std::unique_ptr<TPoll> poll_;
    std::optional<TSeenBox> seen_;
    int count_ = 0;
};

} // namespace testsupport
