#pragma once

// The real main window on the offscreen platform, created as the program
// creates it, with helpers to answer its message boxes.
#include "MessageBoxWatcher.h"
#include "clx/Application.h"
#include "tablebrowser/UTabulon.h"

#include <QString>
#include <gtest/gtest.h>

using MessageBoxSeen = testsupport::TSeenBox;

// Answers every modal message box with its default button and records the first.
class MessageBoxCatcher : public testsupport::TMessageBoxWatcher {
public:
    // Fails the test when a box was shown.
    void ExpectNone() const;
    // The text of the one box that was shown.
    QString Text() const;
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
