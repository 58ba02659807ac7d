#pragma once

#include "db/Packet.h"
#include "db/fb/Statement.h"

#include <string>

namespace db {

enum class TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

// The statement that writes one change, with its parameters; or the reason
// why none can be built (nothing identifies the row, a name dialect 1 cannot
// write, a BLOB that was read only in part).
struct TUpdateStatement {
    std::string Sql;
    std::vector<fb::TParam> Params;
    QString Problem;
    bool Empty = false;  // an update that changes nothing
};

TUpdateStatement BuildUpdateStatement(const TPacketMetadata &metadata, const TRowChange &change,
                                      TUpdateMode mode);

} // namespace db
