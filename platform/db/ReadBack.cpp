/*
 * Chooses the columns that an applied change returns through RETURNING and lays the returned
 * values over the written row. ReadBackColumns builds the field list and the clause in step, so a
 * place in Fields is also the place of the value in the result, which StoredRow relies on.
 */
#include "db/ReadBack.h"

#include "db/Identifiers.h"
#include "db/Metadata.h"

namespace db {
namespace {

// A statement's output message must stay under 64 KB.
constexpr size_t MaxReadBackMessage = 60000;

TReadBack ReadBackColumns(const TPacketMetadata &metadata, const std::vector<int> &fields)
{
    TReadBack readBack;
    for (int field : fields) {
        const TColumn &column = metadata.Columns[size_t(field)];
        if (!Traits(column.Kind).ReadBack)
            continue;
        readBack.Fields.push_back(field);
        readBack.Returning += (readBack.Returning.empty() ? "RETURNING " : ", ") +
                              SqlIdentifier(column.Def.Name, metadata.Dialect);
        readBack.MessageBytes += MessageBytes(column);
    }
    // Too wide means nothing is read back, not a part: two columns of 32000 bytes count 64024, so
    // the result has no fields and no clause, and StoredRow returns the written row as it is.
    if (readBack.MessageBytes > MaxReadBackMessage)
        return {};
    return readBack;
}

std::vector<int> EveryField(const TPacketMetadata &metadata)
{
    std::vector<int> fields(metadata.Columns.size());
    for (size_t field = 0; field < fields.size(); ++field)
        fields[field] = int(field);
    return fields;
}

} // namespace

TReadBackRule TReadBackRule::Load(fb::TTransaction &transaction, const TPacketMetadata &metadata)
{
    return TReadBackRule(metadata, MayRewriteRows(transaction, metadata.Dialect, metadata.TableName));
}

// Keeps a reference to the metadata, which must outlive the rule.
TReadBackRule::TReadBackRule(const TPacketMetadata &metadata, bool rewritesRows)
    : metadata_(metadata), rewritesRows_(rewritesRows), all_(ReadBackColumns(metadata, EveryField(metadata)))
{
}

const TReadBack &TReadBackRule::For(const TRowChange &change, const TUpdateStatement &statement)
{
    if (change.Kind == TUpdateStatus::usDeleted)
        return none_;
    if (change.Kind == TUpdateStatus::usInserted || rewritesRows_)
        return all_;
    // Built once for each set of written columns. Map entries stay in place, so a returned
    // reference holds while later updates add others.
    auto [entry, fresh] = updates_.try_emplace(statement.Written);
    if (fresh)
        entry->second = ReadBackColumns(metadata_, statement.Written);
    return entry->second;
}

TRowValues StoredRow(const TReadBack &readBack, const TRowValues &written,
                     const std::function<QVariant(size_t)> &readValue)
{
    // With Fields 2 and 5, value 0 goes to row[2] and value 1 to row[5]. The written row must have
    // a place for every column.
    TRowValues row = written;
    for (size_t place = 0; place < readBack.Fields.size(); ++place)
        row[size_t(readBack.Fields[place])] = readValue(place);
    return row;
}

} // namespace db
