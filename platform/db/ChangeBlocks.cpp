#include "db/ChangeBlocks.h"

#include "db/Identifiers.h"
#include "db/fb/Statement.h"
#include "db/fb/Status.h"

namespace db {
namespace {

// An UPDATE takes two of the 256 contexts that one statement may hold. A
// block runs in one round trip, and preparing it costs a few round trips' time
// per change in it: between 20 and 50 changes the sum stays at its least.
constexpr size_t MaxChangesPerBlock = 50;
// The statement text and each of its messages must stay under 64 KB.
constexpr size_t MaxBlockText = 60000;
constexpr size_t MaxBlockMessage = 60000;
// A change's row count among the outputs: an INTEGER, its NULL flag and alignment.
constexpr size_t CountBytes = 8;

// One change's statement, its parameters named for a block, and what it reads back.
struct TStep {
    TUpdateStatement Statement;
    const TReadBack *ReadBack = nullptr;
    std::string Declarations;  // ", P1 TYPE OF COLUMN T.C = ?" for each parameter
    size_t MessageBytes = 0;
};

} // namespace

struct TChangeBlocks::TBlock {
    // Where a change's answer lies among the outputs: its row count, then the
    // values it read back.
    struct TAnswer {
        size_t Change;  // its place among the changes given
        int Count;
        const TReadBack *ReadBack;
    };
    std::string Declarations;
    std::string Outputs;  // ", R1 INTEGER, V1_1 TYPE OF COLUMN T.A" for each change
    std::string Body;
    std::vector<fb::TParam> Params;
    std::vector<TAnswer> Answers;
    int OutputCount = 0;
    size_t InputBytes = 0;
    size_t OutputBytes = 0;

    // The frame around the declarations, the outputs and the body is below 100 bytes.
    size_t TextLength() const { return Declarations.size() + Outputs.size() + Body.size() + 100; }
    // The block answers once, at its end: it runs in one round trip and, being
    // one statement, changes nothing when it fails as a whole.
    std::string Sql() const
    {
        return "EXECUTE BLOCK " + (Declarations.empty() ? "" : "(" + Declarations.substr(2) + ") ") +
               "RETURNS (" + Outputs.substr(2) + ") AS DECLARE Z INTEGER = 0; BEGIN\n" + Body + "SUSPEND; END";
    }

    // The change's statement runs in an inner block: its count stays NULL when
    // the database refuses it, and more than one row changed raises on purpose,
    // so that the handler undoes the statement either way. An UPDATE that reads
    // back raises by itself when it matches more than one row. The values read
    // back count only where the count is 1, when the statement has just set them all.
    bool Add(const TStep &step, size_t change, const std::vector<std::string> &types)
    {
        const std::string count = "R" + std::to_string(Answers.size() + 1);
        std::string outputs = ", " + count + " INTEGER";
        std::string into;
        for (size_t place = 0; place < step.ReadBack->Fields.size(); ++place) {
            const std::string name = "V" + std::to_string(Answers.size() + 1) + "_" + std::to_string(place + 1);
            outputs += ", " + name + types[size_t(step.ReadBack->Fields[place])];
            into += (into.empty() ? " INTO :" : ", :") + name;
        }
        const std::string readBack = into.empty() ? "" : " " + step.ReadBack->Returning + into;
        const std::string body = "BEGIN " + step.Statement.Sql + readBack + "; " + count + " = ROW_COUNT; IF (" +
                                 count + " > 1) THEN Z = 1 / Z; WHEN ANY DO BEGIN END END\n";
        if (TextLength() + body.size() + step.Declarations.size() + outputs.size() > MaxBlockText ||
            InputBytes + step.MessageBytes > MaxBlockMessage ||
            OutputBytes + CountBytes + step.ReadBack->MessageBytes > MaxBlockMessage)
            return false;
        Declarations += step.Declarations;
        Outputs += outputs;
        Body += body;
        Params.insert(Params.end(), step.Statement.Params.begin(), step.Statement.Params.end());
        Answers.push_back({change, OutputCount, step.ReadBack});
        OutputCount += 1 + int(step.ReadBack->Fields.size());
        InputBytes += step.MessageBytes;
        OutputBytes += CountBytes + step.ReadBack->MessageBytes;
        return true;
    }
};

TChangeBlocks::TChangeBlocks(fb::TTransaction &transaction, const TPacketMetadata &metadata,
                             TUpdateMode mode, TApplyAlone applyAlone, TReadBackRule &readBack)
    : transaction_(transaction), metadata_(metadata), mode_(mode), applyAlone_(std::move(applyAlone)),
      readBack_(readBack)
{
    const std::string table = SqlIdentifier(metadata_.TableName, metadata_.Dialect) + ".";
    for (const TColumn &column : metadata_.Columns)
        types_.push_back(" TYPE OF COLUMN " + table + SqlIdentifier(column.Def.Name, metadata_.Dialect));
}

TChangeBlocks::~TChangeBlocks() = default;

size_t TChangeBlocks::ApplyNext(std::span<TRowChange> changes)
{
    TBlock block;
    size_t taken = 0;
    for (; taken < changes.size() && block.Answers.size() < MaxChangesPerBlock; ++taken) {
        TRowChange &change = changes[taken];
        TStep step;
        size_t param = block.Params.size();
        step.Statement = BuildUpdateStatement(metadata_, change, mode_, [&](int field) {
            const std::string name = "P" + std::to_string(++param);
            step.Declarations += ", " + name + types_[size_t(field)] + " = ?";
            step.MessageBytes += MessageBytes(metadata_.Columns[size_t(field)]);
            return ":" + name;
        });
        if (!step.Statement.Problem.isEmpty()) {
            change.Error = step.Statement.Problem;
            continue;
        }
        if (step.Statement.Empty) {
            change.Applied = true;
            continue;
        }
        step.ReadBack = &readBack_.For(change, step.Statement);
        if (!block.Add(step, taken, types_)) {
            if (block.Answers.empty()) {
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
    if (block.Answers.empty())
        return;
    fb::TStatement *statement = Execute(block);
    if (!statement) {
        for (const TBlock::TAnswer &answer : block.Answers)
            applyAlone_(changes[answer.Change]);
        return;
    }
    for (const TBlock::TAnswer &answer : block.Answers) {
        TRowChange &change = changes[answer.Change];
        const QVariant count = statement->Value(answer.Count);
        if (!count.isValid()) {
            applyAlone_(change);
        } else if (count.toLongLong() != 1) {
            change.Error = WrongRowCount(count.toLongLong());
        } else {
            change.Applied = true;
            if (!answer.ReadBack->Fields.empty())
                change.Stored = StoredRow(*answer.ReadBack, *change.NewValues, [&](size_t place) {
                    return statement->Value(answer.Count + 1 + int(place));
                });
        }
    }
}

fb::TStatement *TChangeBlocks::Execute(const TBlock &block)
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
        return nullptr;
    try {
        entry->second->ExecuteSingleton(block.Params);
    } catch (const rtl::EDatabaseError &error) {
        const auto *fbError = dynamic_cast<const fb::EFbError *>(&error);
        if (fbError && fbError->ConnectionLost())
            throw;
        // A fresh statement for the shape next time: this one may be left in
        // the middle of its run.
        statements_.erase(entry);
        return nullptr;
    }
    return entry->second.get();
}

} // namespace db
