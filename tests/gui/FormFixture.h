#pragma once

// The real main window on the offscreen platform, created as the program
// creates it, with helpers to answer its message boxes.
#include "clx/Application.h"
#include "tablebrowser/UTabulon.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

struct MessageBoxSeen {
    QString Text;
    QString Title;
    bool Critical = false;
    int Buttons = 0;
    bool ParentIsForm = false;
};

// Answers every modal message box with its default button and records the first.
class MessageBoxCatcher {
public:
    MessageBoxCatcher();
    ~MessageBoxCatcher();
    const std::optional<MessageBoxSeen> &Seen() const { return seen_; }
    // Fails the test when a box was shown.
    void ExpectNone() const;
    // The text of the one box that was shown.
    QString Text() const;

private:
    class Watcher;
    Watcher *watcher_;
    std::optional<MessageBoxSeen> seen_;
    friend class Watcher;
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Points the connection at another database (a test's own file).
    void UseDatabase(const QString &location);
    TFTabulon *Form() const { return FTabulon; }
};

// Runs SQL with isql-fb against a database; returns its output.
QString Isql(const QString &database, const QString &sql);
