#pragma once

#include "db/Column.h"
#include "db/DataSet.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace db {

using TRowValues = std::vector<QVariant>;

// What a client dataset needs to know of the table behind its rows, to show
// them and to write changes back.
struct TPacketMetadata {
    AnsiString TableName;        // as the database reports it
    TColumns Columns;
    std::vector<int> KeyFields;  // the columns that identify a row (TSQLTable::KeyColumns)
    int Dialect = 3;
};

struct TPacket {
    std::shared_ptr<const TPacketMetadata> Metadata;  // with the first packet only
    std::vector<TRowValues> Rows;
};

// One pending change as it travels to the provider, and what became of it.
struct TRowChange {
    TUpdateStatus Kind = TUpdateStatus::usUnmodified;
    const TRowValues *OldValues = nullptr;  // as fetched: modified and deleted rows
    const TRowValues *NewValues = nullptr;  // modified and inserted rows
    bool Applied = false;
    QString Error;
    // An applied insert or update: the row as the database stored it (defaults,
    // triggers), when it could be read back; empty otherwise.
    TRowValues Stored;
};

} // namespace db
