/*
 * Looks up schema facts in Firebird's RDB$ system tables: a relation's stored name, its indexes
 * and row key, the character sets' widths, and whether stored rows may differ from what was
 * written. Each query runs in the caller's transaction, which is neither committed nor rolled back
 * here. The look-ups that take a relation compare it exactly with the stored name, so they need
 * the result of ResolveRelationName rather than a name as a user typed it.
 */
#include "db/Metadata.h"

#include "db/Identifiers.h"
#include "db/fb/Statement.h"

#include <algorithm>

namespace db {
namespace {

// The system tables pad names with blanks. Without the trim "ORDERS  " would differ from "ORDERS",
// and comparisons with field names would fail.
AnsiString TrimmedName(const QVariant &value)
{
    AnsiString name = value.toByteArray().toStdString();
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

fb::TParam TextParam(const AnsiString &text)
{
    return {QByteArray(text.data(), qsizetype(text.size()))};
}

} // namespace

std::optional<AnsiString> ResolveRelationName(fb::TTransaction &transaction, int dialect,
                                              const AnsiString &name)
{
    // A regular name such as orders is sought as ORDERS; one with a blank in it, such as My Table,
    // is sought unchanged.
    const AnsiString wanted = IsRegularIdentifier(name) ? rtl::UpperCaseAscii(name) : name;
    // Prepared before the length test, because the limit is read from the parameter's own
    // description.
    fb::TStatement statement(transaction,
                             "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?",
                             dialect);
    // Longer than any name the database can hold: no relation has it.
    if (wanted.size() > size_t(statement.Param(0).sqllen))
        return std::nullopt;
    statement.Execute({TextParam(wanted)});
    if (!statement.Fetch())
        return std::nullopt;
    return TrimmedName(statement.Value(0));
}

std::map<int, int> CharacterSetWidths(fb::TTransaction &transaction, int dialect)
{
    fb::TStatement statement(
        transaction, "SELECT RDB$CHARACTER_SET_ID, RDB$BYTES_PER_CHARACTER FROM RDB$CHARACTER_SETS",
        dialect);
    statement.Execute();
    std::map<int, int> widths;
    while (statement.Fetch())
        widths[statement.Value(0).toInt()] = statement.Value(1).toInt();
    return widths;
}

bool MayRewriteRows(fb::TTransaction &transaction, int dialect, const AnsiString &relation)
{
    // Adds three counts: 1 for a view, the active triggers and the computed columns. A table with
    // two active triggers and one computed column gives 0 + 2 + 1 = 3. A null inactive flag counts
    // as active.
    fb::TStatement statement(
        transaction,
        "SELECT IIF(R.RDB$VIEW_BLR IS NULL, 0, 1)"
        " + (SELECT COUNT(*) FROM RDB$TRIGGERS T WHERE T.RDB$RELATION_NAME = R.RDB$RELATION_NAME"
        "    AND COALESCE(T.RDB$TRIGGER_INACTIVE, 0) = 0)"
        " + (SELECT COUNT(*) FROM RDB$RELATION_FIELDS F"
        "    JOIN RDB$FIELDS D ON D.RDB$FIELD_NAME = F.RDB$FIELD_SOURCE"
        "    WHERE F.RDB$RELATION_NAME = R.RDB$RELATION_NAME AND D.RDB$COMPUTED_BLR IS NOT NULL)"
        " FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = ?",
        dialect);
    statement.Execute({TextParam(relation)});
    // No row means an unknown relation. True is the cautious answer: it costs a wider read-back,
    // while false could leave stale values in the client's row.
    return !statement.Fetch() || statement.Value(0).toLongLong() > 0;
}

TIndexInfo LoadIndexes(fb::TTransaction &transaction, int dialect, const AnsiString &relation,
                       const TFieldDefs &fields)
{
    // The left join keeps an index without segments, as one row with a null field name. The order
    // matters: the loop below needs the rows of one index next to each other and its columns by
    // position.
    fb::TStatement statement(
        transaction,
        "SELECT I.RDB$INDEX_NAME, I.RDB$UNIQUE_FLAG, I.RDB$INDEX_TYPE, S.RDB$FIELD_NAME,"
        " (SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS C"
        "   WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'),"
        " I.RDB$INDEX_INACTIVE"
        " FROM RDB$INDICES I"
        " LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME"
        " WHERE I.RDB$RELATION_NAME = ?"
        " ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION",
        dialect);
    statement.Execute({TextParam(relation)});

    auto field = [&fields](const AnsiString &name) -> const TFieldDef * {
        for (int i = 0; i < fields.Count(); ++i)
            if (fields.Items(i).Name == name)
                return &fields.Items(i);
        return nullptr;
    };
    // A column that is not among the fields counts as not required, so its index cannot become the
    // key.
    auto allRequired = [&field](const std::vector<AnsiString> &columns) {
        return std::all_of(columns.begin(), columns.end(), [&field](const AnsiString &name) {
            const TFieldDef *def = field(name);
            return def && def->Required;
        });
    };

    TIndexInfo info;
    TIndexDef current;
    std::vector<AnsiString> columns;
    bool primary = false;
    bool active = true;
    // Without a primary key, the narrowest active unique index over NOT NULL
    // columns identifies a row just as well: no two rows share its values.
    std::vector<AnsiString> uniqueKey;
    // Completes the index gathered so far. The first call comes before any index has been started
    // and returns at once because the name is still empty.
    auto finish = [&] {
        if (current.Name.empty() || columns.empty() || !field(columns.front()))
            return;
        for (const AnsiString &column : columns)
            current.Fields += (current.Fields.empty() ? "" : ";") + column;
        // A primary key is taken whatever its width. Among the others a tie keeps the earlier
        // name: after a unique index over A and B, one over C replaces it, but a later one over D
        // does not.
        if (primary)
            info.KeyColumns = columns;
        else if (current.Options.Contains(ixUnique) && active && allRequired(columns) &&
                 (uniqueKey.empty() || columns.size() < uniqueKey.size()))
            uniqueKey = columns;
        info.Defs.Add(current);
    };
    while (statement.Fetch()) {
        const AnsiString name = TrimmedName(statement.Value(0));
        if (name != current.Name) {
            finish();
            current = TIndexDef{};
            current.Name = name;
            columns.clear();
            primary = statement.Value(4).toLongLong() > 0;
            // Only 1 marks an index as inactive; a null flag reads as 0 and leaves it active.
            active = statement.Value(5).toLongLong() != 1;
            if (primary)
                current.Options.Include(ixPrimary);
            if (statement.Value(1).toLongLong() == 1)
                current.Options.Include(ixUnique);
            if (statement.Value(2).toLongLong() == 1)
                current.Options.Include(ixDescending);
        }
        if (statement.Value(3).isValid())
            columns.push_back(TrimmedName(statement.Value(3)));
    }
    // The last index has no following row to complete it.
    finish();
    if (info.KeyColumns.empty())
        info.KeyColumns = std::move(uniqueKey);
    return info;
}

} // namespace db
