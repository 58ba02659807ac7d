#pragma once

#include "db/Packet.h"
#include "db/UpdateSql.h"
#include "db/fb/Handles.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace db {

// The columns whose stored values an applied insert or update reads back, in
// its RETURNING clause; none when their values are too wide for one message.
struct TReadBack {
    std::vector<int> Fields;
    std::string Returning;  // "RETURNING A, B"
    size_t MessageBytes = 0;
};

// Which columns a written row is read back by, so that the client dataset
// holds it as the database stored it. An insert reads back every column, for
// the defaults. An update reads back the columns it sets, which the database
// may have converted; the others keep their values unless the relation is a
// view or has a trigger or a computed column, and then it reads back every one.
class TReadBackRule {
public:
    // Asks the database in the batch's transaction, so that a trigger added
    // since the table was opened counts.
    static TReadBackRule Load(fb::TTransaction &transaction, const TPacketMetadata &metadata);
    TReadBackRule(const TPacketMetadata &metadata, bool rewritesRows);

    // What the change's statement reads back once applied; nothing for a delete.
    const TReadBack &For(const TRowChange &change, const TUpdateStatement &statement);

private:
    const TPacketMetadata &metadata_;
    bool rewritesRows_;
    TReadBack all_;
    TReadBack none_;
    std::map<std::vector<int>, TReadBack> updates_;  // by the columns an update sets
};

// The row a change stored: the read-back values, in the order of Fields, over
// the written ones.
TRowValues StoredRow(const TReadBack &readBack, const TRowValues &written,
                     const std::function<QVariant(size_t)> &readValue);

} // namespace db
