#include "db/ChangeBlocks.h"

#include "db/Identifiers.h"
#include "db/fb/Statement.h"
#include "db/fb/Status.h"

#include <algorithm>

namespace db {
namespace {

// An UPDATE takes two of the 256 contexts that one statement may hold, and
// preparing a block costs about a round trip per change in it: 50 keeps both
// the round trips and the preparing small.
constexpr size_t MaxChangesPerBlock = 50;
// Both the statement text and the input message must stay under 64 KB.
constexpr size_t MaxBlockText = 60000;
constexpr size_t MaxBlockMessage = 60000;
constexpr const char *BlockSavepoint = "DB_APPLY_BLOCK";

// One change's statement, its parameters named for a block, and what it reads
// back: " RETURNING A, B INTO :V1, :V2" for an insert or an update.
struct TStep {
    TUpdateStatement Statement;
    std::string ReadBack;
    std::string Declarations;  // ", P1 TYPE OF COLUMN T.C = ?" for each parameter
    size_t MessageBytes = 0;
};

} // namespace

struct TChangeBlocks::TBlock {
    std::string Declarations;
    std::string Body;
    std::vector<fb::TParam> Params;
    std::vector<size_t> Changes;  // the places of the block's changes, in order
    size_t MessageBytes = 0;

    std::string Returns;  // ", V1 TYPE OF COLUMN T.A" for each column read back

    // The frame around the declarations, the outputs and the body is below 100 bytes.
    size_t TextLength() const { return Declarations.size() + Returns.size() + Body.size() + 100; }
    std::string Sql() const
    {
        return "EXECUTE BLOCK " + (Declarations.empty() ? "" : "(" + Declarations.substr(2) + ") ") +
               "RETURNS (N INTEGER, R INTEGER" + Returns + ") AS DECLARE Z INTEGER = 0; BEGIN\n" + Body + "END";
    }

    // The change's statement runs in an inner block: R stays -1 when the
    // database refuses it, and more than one row changed raises on purpose, so
    // that the handler undoes the statement either way. An UPDATE that reads
    // back raises by itself when it matches more than one row. The values read
    // back count only where R is 1, when the statement has just set them all.
    bool Add(TStep &step, size_t change)
    {
        const std::string body = "N = " + std::to_string(Changes.size()) + "; R = -1; BEGIN " +
                                 step.Statement.Sql + step.ReadBack +
                                 "; R = ROW_COUNT; IF (R > 1) THEN Z = 1 / Z; "
                                 "WHEN ANY DO BEGIN END END SUSPEND;\n";
        if (TextLength() + body.size() + step.Declarations.size() > MaxBlockText ||
            MessageBytes + step.MessageBytes > MaxBlockMessage)
            return false;
        Declarations += step.Declarations;
        Body += body;
        Params.insert(Params.end(), step.Statement.Params.begin(), step.Statement.Params.end());
        Changes.push_back(change);
        MessageBytes += step.MessageBytes;
        return true;
    }
};

TChangeBlocks::TChangeBlocks(fb::TTransaction &transaction, const TPacketMetadata &metadata,
                             TUpdateMode mode, TApplyAlone applyAlone)
    : transaction_(transaction), metadata_(metadata), mode_(mode), applyAlone_(std::move(applyAlone)),
      readBack_(ReadBackColumns(metadata))
{
    std::string into;
    for (size_t place = 0; place < readBack_.Fields.size(); ++place) {
        const std::string name = "V" + std::to_string(place + 1);
        const TColumn &column = metadata_.Columns[size_t(readBack_.Fields[place])];
        returns_ += ", " + Declaration(name, column);
        into += (into.empty() ? " INTO :" : ", :") + name;
    }
    if (!readBack_.Fields.empty())
        into_ = " " + readBack_.Returning + into;
}

TChangeBlocks::~TChangeBlocks() = default;

std::string TChangeBlocks::Declaration(const std::string &name, const TColumn &column) const
{
    return name + " TYPE OF COLUMN " + SqlIdentifier(metadata_.TableName, metadata_.Dialect) + "." +
           SqlIdentifier(column.Def.Name, metadata_.Dialect);
}

size_t TChangeBlocks::ApplyNext(std::span<TRowChange> changes)
{
    TBlock block;
    block.Returns = returns_;
    size_t taken = 0;
    for (; taken < changes.size() && block.Changes.size() < MaxChangesPerBlock; ++taken) {
        TRowChange &change = changes[taken];
        TStep step;
        size_t param = block.Params.size();
        step.Statement = BuildUpdateStatement(metadata_, change, mode_, [&](int field) {
            const std::string name = "P" + std::to_string(++param);
            const TColumn &column = metadata_.Columns[size_t(field)];
            step.Declarations += ", " + Declaration(name, column) + " = ?";
            step.MessageBytes += MessageBytes(column);
            return ":" + name;
        });
        if (change.Kind != TUpdateStatus::usDeleted)
            step.ReadBack = into_;
        if (!step.Statement.Problem.isEmpty()) {
            change.Error = step.Statement.Problem;
        } else if (step.Statement.Empty) {
            change.Applied = true;
        } else if (!block.Add(step, taken)) {
            if (block.Changes.empty()) {
                applyAlone_(change);
                ++taken;
            }
            break;
        }
    }
    Run(block, changes);
    return taken;
}

void TChangeBlocks::Run(const TBlock &block, std::span<TRowChange> changes)
{
    if (block.Changes.empty())
        return;
    std::vector<TOutcome> outcomes;
    if (!Execute(block, outcomes)) {
        for (size_t change : block.Changes)
            applyAlone_(changes[change]);
        return;
    }
    for (size_t step = 0; step < block.Changes.size(); ++step) {
        TRowChange &change = changes[block.Changes[step]];
        TOutcome &outcome = outcomes[step];
        if (outcome.Rows == 1) {
            change.Applied = true;
            if (change.Kind != TUpdateStatus::usDeleted && !readBack_.Fields.empty())
                change.Stored = StoredRow(readBack_, *change.NewValues,
                                          [&outcome](size_t place) { return outcome.Returned[place]; });
        } else if (outcome.Rows >= 0)
            change.Error = WrongRowCount(outcome.Rows);
        else
            applyAlone_(change);
    }
}

bool TChangeBlocks::Execute(const TBlock &block, std::vector<TOutcome> &outcomes)
{
    const std::string sql = block.Sql();
    auto [entry, fresh] = statements_.try_emplace(sql);
    if (fresh) {
        try {
            entry->second = std::make_unique<fb::TStatement>(transaction_, sql, metadata_.Dialect);
        } catch (const fb::EFbError &error) {
            if (error.ConnectionLost())
                throw;
        }
    }
    if (!entry->second)
        return false;
    outcomes.assign(block.Changes.size(), TOutcome{});
    // A block that fails as a whole may have changed rows before it failed; the
    // savepoint takes them back before its changes run one by one.
    Savepoint("SAVEPOINT ");
    bool complete = true;
    try {
        fb::TStatement &statement = *entry->second;
        statement.Execute(block.Params);
        while (statement.Fetch()) {
            const long long step = statement.Value(0).toLongLong();
            if (step < 0 || step >= (long long)outcomes.size())
                continue;
            TOutcome &outcome = outcomes[size_t(step)];
            outcome.Rows = statement.Value(1).toLongLong();
            if (outcome.Rows == 1)
                for (size_t place = 0; place < readBack_.Fields.size(); ++place)
                    outcome.Returned.push_back(statement.Value(int(place) + 2));
        }
        statement.CloseCursor();
    } catch (const rtl::EDatabaseError &error) {
        const auto *fbError = dynamic_cast<const fb::EFbError *>(&error);
        if (fbError && fbError->ConnectionLost())
            throw;
        // Dropping the statement also closes a cursor the failure left open.
        statements_.erase(entry);
        complete = false;
    }
    if (complete && std::none_of(outcomes.begin(), outcomes.end(),
                                 [](const TOutcome &outcome) { return outcome.Rows == TOutcome::NoAnswer; }))
        return true;
    Savepoint("ROLLBACK TO SAVEPOINT ");
    return false;
}

void TChangeBlocks::Savepoint(const char *verb)
{
    fb::ExecuteImmediate(transaction_, std::string(verb) + BlockSavepoint, metadata_.Dialect);
}

} // namespace db
