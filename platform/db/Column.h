#pragma once

#include "db/Defs.h"

namespace db {

// A column as the statement description gives it, with the field definition
// the dataset shows for it.
struct TColumn {
    TFieldDef Def;
    short SqlType = 0;   // without the nullable bit
    short Scale = 0;
    short SubType = 0;   // BLOB subtype, or the character set of a text column
    short Length = 0;    // bytes of the value: CHAR values are padded to it
    bool Single = false; // a 4-byte FLOAT: shown with the digits a float holds
};

using TColumns = std::vector<TColumn>;

} // namespace db
