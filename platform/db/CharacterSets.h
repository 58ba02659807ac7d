#pragma once

#include <string>

namespace db {

// The Firebird character set that holds the same characters as a C library
// codeset such as "UTF-8" or "ISO-8859-1", or the empty text where Firebird
// has none. The C locale's ASCII maps to none too: asked for ASCII, the server
// would refuse to send any row holding another character.
std::string FirebirdCharacterSet(const std::string &codeset);

} // namespace db
