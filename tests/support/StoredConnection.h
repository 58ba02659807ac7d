#pragma once

#include "db/SQLConnection.h"
#include "rtl/Strings.h"

#include <QString>
#include <string>

namespace testsupport {

// Sets a connection up as the main form stores it, read from the configured
// stored form, on a database of the caller's choice. An empty password leaves
// it to the client library's ISC_PASSWORD.
void ApplyStoredSettings(db::TSQLConnection &connection, const std::string &database, int dialect = 1,
                         const std::string &password = {});

// Replaces the value of the "name=value" lines of that name.
void SetParam(rtl::TStrings &params, const QString &name, const QString &value);

} // namespace testsupport
