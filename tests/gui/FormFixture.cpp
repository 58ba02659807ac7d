/*
 * Holds the global main window's life around each test: SetUp creates and shows it, TearDown
 * deletes it and lets pending events run.
 */
#include "FormFixture.h"

#include "Isql.h"
#include "StoredConnection.h"
#include "db/SQLConnection.h"

#include <QApplication>

void MessageBoxCatcher::ExpectNone() const
{
    EXPECT_FALSE(Seen().has_value()) << "message box: " << Seen()->Text.toStdString();
}

QString MessageBoxCatcher::Text() const
{
    EXPECT_TRUE(Seen().has_value()) << "no message box was shown";
    // The expectation above doesn't end the test, so an absent box yields an empty string here.
    return Seen() ? Seen()->Text : QString();
}

void FormTest::SetUp()
{
    clx::Application->CreateForm(FTabulon);
    FTabulon->Show();
    QApplication::processEvents();
}

void FormTest::TearDown()
{
    delete FTabulon;
    // Form() returns this global, which must not keep pointing at the deleted window.
    FTabulon = nullptr;
    QApplication::processEvents();
}

void FormTest::UseDatabase(const QString &location)
{
    testsupport::SetParam(FTabulon->IbDataBase1->Params(), QStringLiteral("Database"), location);
}

QString Isql(const QString &database, const QString &sql) { return testsupport::RunIsql(sql, database).Output; }
