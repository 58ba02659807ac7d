#pragma once

#include "db/Packet.h"
#include "db/UpdateSql.h"

#include <functional>
#include <map>
#include <memory>
#include <span>

namespace db {

// Writes a batch's changes many to a round trip. One EXECUTE BLOCK carries a
// run of consecutive changes, each in an inner block of its own whose handler
// undoes it when the database refuses it or when it changed more than one row,
// and answers one row per change: its number, the rows it changed and, for an
// insert or an update, the values the database stored.
class TChangeBlocks {
public:
    // Writes one change by a statement of its own, with the database's reason
    // when it fails: PSQL cannot read an error's text, so a change the block
    // refused runs once more this way, as does one no block can carry.
    using TApplyAlone = std::function<void(TRowChange &)>;

    TChangeBlocks(fb::TTransaction &transaction, const TPacketMetadata &metadata, TUpdateMode mode,
                  TApplyAlone applyAlone);
    ~TChangeBlocks();
    TChangeBlocks(const TChangeBlocks &) = delete;
    TChangeBlocks &operator=(const TChangeBlocks &) = delete;

    // Applies the changes at the front, as many as one block holds, and yields
    // how many it took. Raises only for a failure of the batch as a whole.
    size_t ApplyNext(std::span<TRowChange> changes);

private:
    struct TBlock;
    struct TOutcome {
        static constexpr long long NoAnswer = -2;
        long long Rows = NoAnswer;  // -1: refused
        TRowValues Returned;        // the values read back, when one row changed
    };
    void Run(const TBlock &block, std::span<TRowChange> changes);
    // Runs the block and yields each change's outcome; false when the block as
    // a whole failed and changed nothing.
    bool Execute(const TBlock &block, std::vector<TOutcome> &outcomes);
    void Savepoint(const char *verb);
    // A block's parameter or output of the column's own type, character set included.
    std::string Declaration(const std::string &name, const TColumn &column) const;

    fb::TTransaction &transaction_;
    const TPacketMetadata &metadata_;
    TUpdateMode mode_;
    TApplyAlone applyAlone_;
    TReadBack readBack_;
    std::string returns_;  // the block's outputs for readBack_
    std::string into_;     // what ends an insert or an update: " RETURNING A INTO :V1"
    // Each block shape is prepared once per batch; a null entry is a shape the
    // database would not prepare.
    std::map<std::string, std::unique_ptr<fb::TStatement>> statements_;
};

} // namespace db
