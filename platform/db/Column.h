#pragma once

#include "db/ColumnKind.h"
#include "db/Defs.h"

namespace db {

// A column as the statement description gives it, with the field definition
// the dataset shows for it.
struct TColumn {
    TFieldDef Def;
    TColumnKind Kind = TColumnKind::Unknown;
    short Scale = 0;
    short Length = 0;    // bytes of the value: CHAR values are padded to it, integers stored in it
    bool Single = false; // a 4-byte FLOAT: shown with the digits a float holds
};

using TColumns = std::vector<TColumn>;

} // namespace db
