#pragma once

#include "db/Packet.h"
#include "db/ReadBack.h"
#include "db/UpdateSql.h"

#include <functional>
#include <map>
#include <memory>
#include <span>

namespace db {

// Writes a batch's changes many to a round trip. One EXECUTE BLOCK carries a
// run of consecutive changes, each in an inner block of its own whose handler
// undoes it when the database refuses it or when it changed more than one row,
// and answers in one row, for each change: the rows it changed and, for an
// insert or an update, the values the database stored.
class TChangeBlocks {
public:
    // Writes one change by a statement of its own, with the database's reason
    // when it fails: PSQL cannot read an error's text, so a change the block
    // refused runs once more this way, as does one no block can carry.
    using TApplyAlone = std::function<void(TRowChange &)>;

    TChangeBlocks(fb::TTransaction &transaction, const TPacketMetadata &metadata, TUpdateMode mode,
                  TApplyAlone applyAlone, TReadBackRule &readBack);
    ~TChangeBlocks();
    TChangeBlocks(const TChangeBlocks &) = delete;
    TChangeBlocks &operator=(const TChangeBlocks &) = delete;

    // Applies the changes at the front, as many as one block holds, and yields
    // how many it took. Raises only for a failure of the batch as a whole.
    size_t ApplyNext(std::span<TRowChange> changes);

private:
    struct TBlock;
    void Run(const TBlock &block, std::span<TRowChange> changes);
    // Runs the block; null when it failed as a whole, and then changed nothing.
    fb::TStatement *Execute(const TBlock &block);

    fb::TTransaction &transaction_;
    const TPacketMetadata &metadata_;
    TUpdateMode mode_;
    TApplyAlone applyAlone_;
    TReadBackRule &readBack_;
    // " TYPE OF COLUMN T.C" for each column: a block's parameters and outputs
    // take their column's own type, character set included.
    std::vector<std::string> types_;
    // Each block shape is prepared once per batch; a null entry is a shape the
    // database would not prepare.
    std::map<std::string, std::unique_ptr<fb::TStatement>> statements_;
};

} // namespace db
