/*
 * Hands out the rows of a linked TSQLTable in packets and loads the component's stored properties.
 * GetRecords opens a closed table and notes that in openedTable_; Reset closes the table only
 * while that flag is set, so one that was open beforehand stays open. The first packet also
 * carries the metadata, built afresh from the table.
 */
#include "db/DataSetProvider.h"

#include "db/SQLConnection.h"
#include "db/SQLTable.h"
#include "db/StoredProperties.h"
#include "rtl/StoredComponent.h"

namespace db {

TDataSetProvider::TDataSetProvider(rtl::TComponent *owner) : rtl::TComponent(owner) {}

bool TDataSetProvider::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                         rtl::TStoredContext &context)
{
    if (name == QLatin1String("DataSet")) {
        dataSet_ = rtl::StoredComponent<TSQLTable>(value, context, "TSQLTable");
    } else if (name == QLatin1String("Constraints")) {
        constraints_ = value.AsBool();
    } else if (name == QLatin1String("UpdateMode")) {
        const QString mode = StoredText(value);
        if (mode == QLatin1String("upWhereAll"))
            updateMode_ = TUpdateMode::upWhereAll;
        else if (mode == QLatin1String("upWhereChanged"))
            updateMode_ = TUpdateMode::upWhereChanged;
        else if (mode == QLatin1String("upWhereKeyOnly"))
            updateMode_ = TUpdateMode::upWhereKeyOnly;
        else
            throw rtl::EReadError(QStringLiteral("Invalid property value"));
    } else if (!IsDesignPosition(name)) {
        return rtl::TComponent::SetStoredProperty(name, value, context);
    }
    return true;
}

TSQLTable &TDataSetProvider::Table() const
{
    if (!dataSet_)
        throw rtl::EDatabaseError(QStringLiteral("%1: Missing DataSet property").arg(Name()));
    return *dataSet_;
}

std::shared_ptr<const TPacketMetadata> TDataSetProvider::Metadata() const
{
    TSQLTable &table = Table();
    auto metadata = std::make_shared<TPacketMetadata>();
    metadata->TableName = table.RelationName();
    metadata->Columns = table.Columns();
    metadata->Dialect = table.SQLDialect();
    // The outer loop runs over the key, so KeyFields holds column indexes in key order: columns A,
    // B, C with the key C, A give 2, 0. A key column that is not among the columns adds nothing.
    for (const AnsiString &key : table.KeyColumns())
        for (int i = 0; i < int(metadata->Columns.size()); ++i)
            if (metadata->Columns[size_t(i)].Def.Name == key)
                metadata->KeyFields.push_back(i);
    return metadata;
}

TPacket TDataSetProvider::GetRecords(int count, bool continuing)
{
    TSQLTable &table = Table();
    try {
        if (continuing && !table.Active())
            throw rtl::EDatabaseError(
                QStringLiteral("%1: %2 was closed; its further rows can no longer be read in order")
                    .arg(Name(), table.Name()));
        if (!table.Active()) {
            table.Open();
            openedTable_ = true;
        }
        TPacket packet;
        if (!continuing)
            packet.Metadata = Metadata();
        const int fetched = table.FetchRows(count, packet.Rows);
        // Fewer rows than asked means the end was reached: 20 of 50 closes the table at once.
        // Exactly 50 leaves it open, and the next continuing call fetches 0 and closes it.
        if ((count < 0 || fetched < count) && openedTable_)
            Reset();
        return packet;
    } catch (...) {
        // Closing here keeps a later continuing call from reading on from an uncertain place in a
        // table opened by this provider.
        Reset();
        throw;
    }
}

void TDataSetProvider::Reset()
{
    if (openedTable_ && dataSet_)
        dataSet_->Close();
    openedTable_ = false;
}

} // namespace db
