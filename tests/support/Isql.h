#pragma once

#include <QString>

namespace testsupport {

struct TIsqlRun {
    bool Ok = false;  // finished with status 0 and reported no failed statement
    QString Output;   // what it printed, its errors last
    QString Errors;
};

// Runs an isql-fb script as SYSDBA, stopping at the first failed statement.
// The database, when given, is opened before the script; a password, when
// given, is sent (the embedded engine checks none).
TIsqlRun RunIsql(const QString &script, const QString &database = {}, const QString &password = {});

} // namespace testsupport
