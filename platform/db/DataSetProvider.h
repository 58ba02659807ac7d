#pragma once

#include "db/Packet.h"
#include "db/UpdateSql.h"
#include "rtl/Classes.h"

namespace db {

class TSQLTable;

// Serves a table's rows in packets and writes a client dataset's changes back.
class TDataSetProvider : public rtl::TComponent {
public:
    explicit TDataSetProvider(rtl::TComponent *owner);
    const char *ClassName() const override { return "TDataSetProvider"; }
    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

    TSQLTable *DataSet() const { return dataSet_; }
    void SetDataSet(TSQLTable *table) { dataSet_ = table; }
    bool Constraints() const { return constraints_; }
    void SetConstraints(bool constraints) { constraints_ = constraints; }
    TUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(TUpdateMode mode) { updateMode_ = mode; }

    // Up to count rows (all that are left when count is negative): the first
    // ones, or with continuing those following the rows served before. Opens the
    // table when it is closed and then closes it again after a packet shorter
    // than asked. Continuing on a table closed meanwhile raises, since its place
    // is lost. A failure resets first. Only the first packet carries the
    // metadata: a further one describes the same table.
    TPacket GetRecords(int count, bool continuing = false);
    // Closes the table if this provider opened it.
    void Reset();

    // Writes the changes in order, many to a round trip, each undone unless it
    // changed exactly one row, in the connection's transaction (one
    // started and committed here when none is active). Failed changes carry
    // their reason. Yields the number of failures; when it passes a maxErrors of
    // 0 or more, the transaction started here is rolled back and nothing counts
    // as applied. A failure of the batch as a whole (the connection lost)
    // raises, and no change counts as applied.
    int ApplyUpdates(const TPacketMetadata &metadata, std::vector<TRowChange> &changes, int maxErrors);

private:
    TSQLTable &Table() const;
    std::shared_ptr<const TPacketMetadata> Metadata() const;

    TSQLTable *dataSet_ = nullptr;
    bool constraints_ = true;
    TUpdateMode updateMode_ = TUpdateMode::upWhereAll;
    bool openedTable_ = false;
};

} // namespace db
