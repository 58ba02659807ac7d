#pragma once

#include "db/Defs.h"
#include "db/fb/Handles.h"

#include <map>
#include <optional>
#include <vector>

namespace db {

// Schema look-ups; every name from outside is a bound parameter.

// The relation's name as the database stores it, or nothing when there is no
// such table or view. A name written as a regular identifier matches as the
// database matches unquoted names, case-insensitively; any other text must
// match exactly, as a quoted name would.
std::optional<AnsiString> ResolveRelationName(fb::TTransaction &transaction, int dialect,
                                              const AnsiString &name);

// Bytes per character of each character set, by its id.
std::map<int, int> CharacterSetWidths(fb::TTransaction &transaction, int dialect);

// Whether the database may store an updated row of the relation with other
// values than its statement set, in the columns it did not set: the relation
// is a view, or it has an active trigger or a computed column. Also true for a
// relation the database does not know.
bool MayRewriteRows(fb::TTransaction &transaction, int dialect, const AnsiString &relation);

struct TIndexInfo {
    TIndexDefs Defs;
    std::vector<AnsiString> KeyColumns;  // the columns that identify a row, in order, or empty
};

// The relation's indexes by name, their columns in segment order. An index
// whose first column is not one of the fields (an expression index) is left out.
// The key columns are the primary key's, else those of the narrowest active
// unique index over fields that are all Required.
TIndexInfo LoadIndexes(fb::TTransaction &transaction, int dialect, const AnsiString &relation,
                       const TFieldDefs &fields);

} // namespace db
