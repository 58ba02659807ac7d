#pragma once

#include "db/Packet.h"
#include "db/fb/Statement.h"

#include <functional>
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

// The text that stands for one parameter, given the field whose value it
// carries: "?" in a statement of its own; a block names its parameters.
using TParamMark = std::function<std::string(int field)>;

TUpdateStatement BuildUpdateStatement(const TPacketMetadata &metadata, const TRowChange &change,
                                      TUpdateMode mode, const TParamMark &mark = {});

// The columns whose stored values an applied insert or update reads back, in
// its RETURNING clause; none when their values are too wide for one message.
struct TReadBack {
    std::vector<int> Fields;
    std::string Returning;  // "RETURNING A, B"
    size_t MessageBytes = 0;
};

TReadBack ReadBackColumns(const TPacketMetadata &metadata);

// The row a change stored: the read-back values, in the order of Fields, over
// the written ones.
TRowValues StoredRow(const TReadBack &readBack, const TRowValues &written,
                     const std::function<QVariant(size_t)> &readValue);

// What a parameter or a value of the column takes in a message at most: its
// bytes, a length word, the NULL flag and alignment.
size_t MessageBytes(const TColumn &column);

// Why a change whose statement changed rows rows, not one, failed.
QString WrongRowCount(long long rows);

} // namespace db
