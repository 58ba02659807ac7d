#pragma once

#include "db/Packet.h"
#include "db/fb/Statement.h"

#include <functional>
#include <string>
#include <vector>

namespace db {

enum class TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

// The statement that writes one change, with its parameters; or the reason
// why none can be built (nothing identifies the row, a name dialect 1 cannot
// write, a BLOB that was read only in part).
struct TUpdateStatement {
    std::string Sql;
    std::vector<fb::TParam> Params;
    QString Problem;
    bool Empty = false;        // an update that changes nothing
    std::vector<int> Written;  // the fields it sets

};

// The text that stands for one parameter, given the field whose value it
// carries: "?" in a statement of its own; a block names its parameters.
using TParamMark = std::function<std::string(int field)>;

TUpdateStatement BuildUpdateStatement(const TPacketMetadata &metadata, const TRowChange &change,
                                      TUpdateMode mode, const TParamMark &mark = {});

// What a parameter or a value of the column takes in a message at most: its
// bytes, a length word, the NULL flag and alignment.
size_t MessageBytes(const TColumn &column);

// Why a change whose statement changed rows rows, not one, failed.
QString WrongRowCount(long long rows);

} // namespace db
