#pragma once

#include "db/Column.h"

#include <ibase.h>
#include <functional>

namespace db {

// The column a statement description gives, of the kind told from it, with its
// field definition. Text sizes are in characters: the description's bytes
// divided by the width of the column's character set, which bytesPerCharacter
// gives for a set's id.
TColumn ColumnFromDescription(const XSQLVAR &var, TColumnKind kind,
                              const std::function<int(int)> &bytesPerCharacter);

} // namespace db
