#pragma once

#include "rtl/Text.h"

namespace db {

// A name the database folds to upper case when it is written without quotes:
// an ASCII letter followed by letters, digits, "_" or "$".
bool IsRegularIdentifier(const rtl::AnsiString &name);
// A name as the database reported it, written so that SQL text means exactly
// that object. Dialect 1 has no quoted identifiers: a name that would need
// them raises EDatabaseError.
rtl::AnsiString SqlIdentifier(const rtl::AnsiString &name, int dialect);

} // namespace db
