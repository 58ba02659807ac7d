#pragma once

#include "db/SQLConnection.h"

#include <string>

namespace testsupport {

// Sets a connection up as the main form stores it (driver names, client
// library, the thirteen parameter lines), on a database of the caller's choice.
// An empty password leaves it to the client library's ISC_PASSWORD.
void ApplyStoredSettings(db::TSQLConnection &connection, const std::string &database, int dialect = 1,
                         const std::string &password = {});

} // namespace testsupport
