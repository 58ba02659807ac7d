#pragma once

#include "rtl/Strings.h"

#include <string>

namespace db {

// What a connection's parameter list asks of the client library.
struct TConnectionSettings {
    std::string Database;      // a path: embedded; "host:path" or "host/port:path": a server
    std::string Dpb;           // attach parameters, the password only when one is given
    std::string WriteTpb;      // for writing back
    std::string ReadTpb;       // for reading metadata
    // For a table's cursor: a read-only snapshot, so that rows fetched later
    // continue the table as it was opened, without the rows written since.
    std::string CursorTpb;
    int Dialect = 3;
    bool CommitRetain = false;
};

// Reads User_Name, Password, RoleName, ServerCharSet, SQLDialect, WaitOnLocks,
// CommitRetain, Database and "<driver> TransIsolation", the driver named by the
// DriverName parameter or else by driverName. An empty ServerCharSet asks for
// the locale's character set (db/CharacterSets.h). Raises EDatabaseError for a
// value it cannot use.
TConnectionSettings ReadConnectionSettings(const rtl::TStrings &params, const QString &driverName);

} // namespace db
