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
// and answers one row per change: its number and the rows it changed.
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
    void Run(const TBlock &block, std::span<TRowChange> changes);
    // Runs the block and yields each change's row count (-1: refused); false
    // when the block as a whole failed and changed nothing.
    bool Execute(const TBlock &block, std::vector<long long> &rows);
    void Savepoint(const char *verb);

    fb::TTransaction &transaction_;
    const TPacketMetadata &metadata_;
    TUpdateMode mode_;
    TApplyAlone applyAlone_;
    // Each block shape is prepared once per batch; a null entry is a shape the
    // database would not prepare.
    std::map<std::string, std::unique_ptr<fb::TStatement>> statements_;
};

} // namespace db
