/*
 * Turns one pending row change into a parameterised INSERT, UPDATE or DELETE. TBuilder writes
 * names through SqlIdentifier and adds each value to Params at the moment its mark is made, so the
 * SQL must be put together in the order in which the marks appear. The outcome is a statement, the
 * Empty flag for an update that changes nothing, or a Problem text; a caller must look at the last
 * two before using the SQL.
 */
#include "db/UpdateSql.h"

#include "db/Identifiers.h"
#include "db/Values.h"

#include <algorithm>

namespace db {
namespace {

// Keeps references to the metadata and the mark function, so it must not outlive the call that
// made it.
class TBuilder {
public:
    TBuilder(const TPacketMetadata &metadata, const TParamMark &mark) : metadata_(metadata), mark_(mark) {}

    std::string Name(int field) const
    {
        return SqlIdentifier(metadata_.Columns[size_t(field)].Def.Name, metadata_.Dialect);
    }
    // Adds the field's value as the next parameter and yields its mark.
    // Raises for a text longer than its column holds, which the database
    // would refuse anyway, and which must never be cut on the way.
    std::string Param(int field, const QVariant &value, TUpdateStatement &out) const
    {
        const TColumn &column = metadata_.Columns[size_t(field)];
        if (Traits(column.Kind).Characters && value.metaType() == QMetaType::fromType<QByteArray>() &&
            value.toByteArray().size() > column.Length)
            throw rtl::EDatabaseError(
                QStringLiteral("The value of field %1 is %2 bytes long; the column holds at most %3 bytes")
                    .arg(rtl::AnsiToWide(column.Def.Name))
                    .arg(value.toByteArray().size())
                    .arg(column.Length));
        // The mark function, when there is one, chooses the text for the field; otherwise the mark
        // is a plain question mark.
        out.Params.push_back({value, column.Kind, column.Scale});
        return mark_ ? mark_(field) : "?";
    }
    // "A = ? AND B IS NULL ..." over the given fields' fetched values.
    void Where(const std::vector<int> &fields, const TRowValues &old, TUpdateStatement &out) const
    {
        // In SQL a comparison with null is never true, so a null value is tested with IS NULL and
        // takes no parameter. An ID of 7 and a null CITY give "WHERE ID = ? AND CITY IS NULL" with
        // one parameter.
        std::string where;
        for (int field : fields) {
            where += where.empty() ? " WHERE " : " AND ";
            if (!old[size_t(field)].isValid()) {
                where += Name(field) + " IS NULL";
            } else {
                where += Name(field) + " = " + Param(field, old[size_t(field)], out);
            }
        }
        out.Sql += where;
    }
    std::vector<int> LocateFields(TUpdateMode mode, const std::vector<int> &changed) const
    {
        // The key fields are always used; others are added once, and only if their kind can be
        // compared. With key field 0 and changed fields 0 and 2, upWhereChanged gives 0 and 2, and
        // upWhereKeyOnly gives 0.
        std::vector<int> fields = metadata_.KeyFields;
        auto add = [&fields, this](int field) {
            if (Traits(metadata_.Columns[size_t(field)].Kind).Comparable &&
                std::find(fields.begin(), fields.end(), field) == fields.end())
                fields.push_back(field);
        };
        if (mode == TUpdateMode::upWhereChanged)
            for (int field : changed)
                add(field);
        else if (mode == TUpdateMode::upWhereAll)
            for (int field = 0; field < int(metadata_.Columns.size()); ++field)
                add(field);
        return fields;
    }
    std::string Table() const { return SqlIdentifier(metadata_.TableName, metadata_.Dialect); }

private:
    const TPacketMetadata &metadata_;
    const TParamMark &mark_;
};

} // namespace

TUpdateStatement BuildUpdateStatement(const TPacketMetadata &metadata, const TRowChange &change,
                                      TUpdateMode mode, const TParamMark &mark)
{
    TUpdateStatement out;
    const TBuilder builder(metadata, mark);
    const int fieldCount = int(metadata.Columns.size());
    try {
        if (change.Kind == TUpdateStatus::usInserted) {
            const TRowValues &values = *change.NewValues;
            std::string names, marks;
            for (int field = 0; field < fieldCount; ++field) {
                // A null is left out of the insert, so that the column's default can apply.
                if (!values[size_t(field)].isValid())
                    continue;
                out.Written.push_back(field);
                names += (names.empty() ? "" : ", ") + builder.Name(field);
                marks += (marks.empty() ? "" : ", ") + builder.Param(field, values[size_t(field)], out);
            }
            // A row of nulls alone names no columns and becomes "INSERT INTO T DEFAULT VALUES".
            out.Sql = "INSERT INTO " + builder.Table() +
                      (names.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + marks + ")");
            return out;
        }
        const TRowValues &old = *change.OldValues;
        if (change.Kind == TUpdateStatus::usDeleted) {
            // A delete has no changed columns, so upWhereChanged comes down to the key alone.
            const std::vector<int> fields =
                builder.LocateFields(mode == TUpdateMode::upWhereAll ? mode : TUpdateMode::upWhereKeyOnly, {});
            // Without this stop the statement would have no WHERE clause and would delete every
            // row.
            if (fields.empty()) {
                out.Problem = QStringLiteral("The row cannot be identified: the table has no key columns");
                return out;
            }
            out.Sql = "DELETE FROM " + builder.Table();
            builder.Where(fields, old, out);
            return out;
        }
        const TRowValues &values = *change.NewValues;
        std::vector<int> changed;
        for (int field = 0; field < fieldCount; ++field)
            if (!SameValue(old[size_t(field)], values[size_t(field)]))
                changed.push_back(field);
        if (changed.empty()) {
            out.Empty = true;
            return out;
        }
        std::string assignments;
        for (int field : changed) {
            // Writing the part that was read would replace the whole stored BLOB with it.
            if (IsCutBlob(values[size_t(field)])) {
                out.Problem = QStringLiteral("The field %1 was read only in part and cannot be written")
                                  .arg(rtl::AnsiToWide(metadata.Columns[size_t(field)].Def.Name));
                return out;
            }
            // Adds the new values to Params ahead of those of the WHERE clause.
            assignments += (assignments.empty() ? "" : ", ") + builder.Name(field) + " = " +
                           builder.Param(field, values[size_t(field)], out);
        }
        const std::vector<int> fields = builder.LocateFields(mode, changed);
        // As for a delete, an empty list would leave out the WHERE clause and update every row.
        if (fields.empty()) {
            out.Problem = QStringLiteral(
                "The row cannot be identified: no key column and no changed column that can be compared");
            return out;
        }
        out.Written = changed;
        out.Sql = "UPDATE " + builder.Table() + " SET " + assignments;
        // Locates by the old values, so a row whose key itself changes is still found. Setting B
        // in a row with key A gives "UPDATE T SET B = ? WHERE A = ?" with the new B first and the
        // old A second.
        builder.Where(fields, old, out);
    } catch (const rtl::EDatabaseError &error) {
        // Drops the half-built SQL and parameters, so that only the problem is left.
        out = TUpdateStatement{};
        out.Problem = error.Message();
    }
    return out;
}

// A column of 100 bytes counts as 112; ReadBackColumns adds these up against its limit.
size_t MessageBytes(const TColumn &column) { return size_t(column.Length) + 12; }

// Meant for any count but 1: none has a text of its own, and the rest are reported with their
// number.
QString WrongRowCount(long long rows)
{
    return rows == 0 ? QStringLiteral("The row was not found: it was changed or deleted since it was read")
                     : QStringLiteral("The change matched %1 rows instead of one and was undone").arg(rows);
}

} // namespace db
