/*
 * Fetches rows in packets from a provider found by name, holds them in memory and writes their
 * changes back. Opening or refreshing replaces the rows with a first packet, and GetNextPacket
 * adds more until a short packet marks the end. Changed rows carry a status and an order number;
 * ApplyUpdates sorts them by that number, hands them to the provider and takes the outcome back
 * into the same records. ReconcileDeletions then settles the deleted rows, which wait in a list of
 * their own.
 */
#include "db/ClientDataSet.h"

#include "db/DataSetProvider.h"
#include "db/StoredProperties.h"

#include <algorithm>

namespace db {

TClientDataSet::TClientDataSet(rtl::TComponent *owner) : TDataSet(owner) {}

TClientDataSet::~TClientDataSet() = default;

bool TClientDataSet::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                       rtl::TStoredContext &context)
{
    if (name == QLatin1String("ProviderName"))
        providerName_ = StoredText(value);
    else if (name == QLatin1String("PacketRecords"))
        packetRecords_ = value.AsInt();
    else if (name == QLatin1String("FetchOnDemand"))
        fetchOnDemand_ = value.AsBool();
    else if (name == QLatin1String("Aggregates") || name == QLatin1String("Params")) {
        if (!StoredList(value).isEmpty())
            throw rtl::EReadError(QStringLiteral("%1: %2 are not supported").arg(Name(), name));
    } else if (!IsDesignPosition(name))
        return TDataSet::SetStoredProperty(name, value, context);
    return true;
}

void TClientDataSet::Raise(const QString &message) const
{
    throw rtl::EDatabaseError(QStringLiteral("%1: %2").arg(Name(), message));
}

void TClientDataSet::CheckActive() const
{
    if (!Active())
        Raise(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

TDataSetProvider *TClientDataSet::FindProvider() const
{
    return Owner() ? dynamic_cast<TDataSetProvider *>(Owner()->FindComponent(providerName_)) : nullptr;
}

TDataSetProvider &TClientDataSet::Provider() const
{
    TDataSetProvider *provider = FindProvider();
    if (!provider)
        Raise(QStringLiteral("Missing data provider or data packet"));
    return *provider;
}

void TClientDataSet::SetActive(bool active)
{
    if (active == Active())
        return;
    if (active)
        OpenData();
    else
        CloseData();
}

void TClientDataSet::OpenData()
{
    // The state changes only after the fetch succeeded, so a provider that raises leaves the
    // dataset closed.
    FetchFirstPacket();
    state_ = TDataSetState::dsBrowse;
    recNo_ = rows_.empty() ? -1 : 0;
    Notify(TDataEvent::ActiveChanged);
}

void TClientDataSet::FetchFirstPacket()
{
    // The old rows are dropped only once the new packet is here: when GetRecords raises during
    // Refresh, the rows shown stay.
    TPacket packet = Provider().GetRecords(packetRecords_);
    metadata_ = packet.Metadata;
    rows_.clear();
    deleted_.clear();
    AppendRows(packet.Rows);
    // A negative PacketRecords counts as everything fetched at once; otherwise fewer rows than
    // asked mark the end, as 40 of 100 do. AppendRows has moved the values out by now, but the
    // packet's row count is unchanged.
    allFetched_ = packetRecords_ < 0 || int(packet.Rows.size()) < packetRecords_;
    fetchBroken_ = false;
}

void TClientDataSet::AppendRows(std::vector<TRowValues> &rows)
{
    // No reserve here: growing geometrically keeps a packet's cost independent
    // of the rows already held.
    for (TRowValues &values : rows)
        rows_.push_back(TRecord{std::move(values), nullptr, TUpdateStatus::usUnmodified, {}, 0});
}

void TClientDataSet::CloseData()
{
    state_ = TDataSetState::dsInactive;
    rows_.clear();
    deleted_.clear();
    buffer_.clear();
    metadata_.reset();
    allFetched_ = false;
    fetchBroken_ = false;
    recNo_ = -1;
    Notify(TDataEvent::ActiveChanged);
    if (TDataSetProvider *provider = FindProvider())
        provider->Reset();
}

int TClientDataSet::GetNextPacket()
{
    CheckActive();
    if (allFetched_)
        return 0;
    if (fetchBroken_)
        Raise(QStringLiteral("Rows can no longer be fetched in order; close the dataset and open it again"));
    TPacket packet;
    try {
        packet = Provider().GetRecords(packetRecords_, true);
    } catch (...) {
        // The provider started afresh: a further packet would repeat rows held.
        fetchBroken_ = true;
        throw;
    }
    const int first = RecordCount();
    const int count = int(packet.Rows.size());
    AppendRows(packet.Rows);
    // A full packet leaves the end open: with 200 rows in packets of 100 the second is full too,
    // and a further call gets 0 rows and sets the flag.
    if (packetRecords_ < 0 || count < packetRecords_)
        allFetched_ = true;
    if (recNo_ < 0 && count > 0)
        recNo_ = 0;
    if (count > 0)
        Notify(TDataEvent::RowsAppended, first, count);
    return count;
}

bool TClientDataSet::HasPendingChanges() const
{
    // An edit or insertion not yet posted is not counted, since Post is what sets the status.
    return !deleted_.empty() || std::any_of(rows_.begin(), rows_.end(), [](const TRecord &record) {
               return record.Status != TUpdateStatus::usUnmodified;
           });
}

int TClientDataSet::ApplyUpdates(int MaxErrors)
{
    CheckActive();
    // Must come before the records are gathered: it may post a change that belongs in this
    // write-back, or cancel an insertion and so shift the rows the pointers below refer to.
    CheckBrowseMode();
    struct TSource {
        TRecord *Record;
        bool Shown;  // in the grid's rows, not a deletion hidden from it
    };
    std::vector<TSource> sources;
    for (TRecord &record : rows_)
        if (record.Status != TUpdateStatus::usUnmodified)
            sources.push_back({&record, true});
    for (TRecord &record : deleted_)
        sources.push_back({&record, false});
    if (sources.empty())
        return 0;
    // Written in the order made: when a row with key 5 was deleted and another inserted with the
    // same key, the deletion has to reach the database first.
    std::stable_sort(sources.begin(), sources.end(), [](const TSource &a, const TSource &b) {
        return a.Record->ChangeOrder < b.Record->ChangeOrder;
    });

    std::vector<TRowChange> changes;
    changes.reserve(sources.size());
    for (const TSource &source : sources) {
        TRowChange change;
        change.Kind = source.Record->Status;
        change.OldValues = source.Record->Original ? source.Record->Original.get() : nullptr;
        change.NewValues = &source.Record->Values;
        changes.push_back(change);
    }
    const int errors = Provider().ApplyUpdates(*metadata_, changes, MaxErrors);

    for (size_t i = 0; i < changes.size(); ++i) {
        TRecord &record = *sources[i].Record;
        if (changes[i].Applied) {
            // An applied deletion keeps usDeleted but loses its Original; ReconcileDeletions knows
            // it by that pair.
            if (record.Status != TUpdateStatus::usDeleted)
                record.Status = TUpdateStatus::usUnmodified;
            // Later changes find the row by what the database holds.
            if (!changes[i].Stored.empty())
                record.Values = std::move(changes[i].Stored);
            record.Original.reset();
            record.Error.clear();
            record.ChangeOrder = 0;
        } else {
            record.Error = changes[i].Error;
        }
    }
    // Done before ReconcileDeletions, which shifts rows and would leave these pointers, and the
    // row numbers taken from them, stale.
    for (const TSource &source : sources)
        if (source.Shown)
            Notify(TDataEvent::RowChanged, int(source.Record - rows_.data()), 1);
    ReconcileDeletions();
    return errors;
}

void TClientDataSet::ReconcileDeletions()
{
    // A pending deletion always keeps the row as fetched; ApplyUpdates drops
    // it once the deletion is written, so a deleted row without one is applied.
    for (int row = RecordCount() - 1; row >= 0; --row) {
        const TRecord &record = rows_[size_t(row)];
        if (record.Status != TUpdateStatus::usDeleted || record.Original)
            continue;
        rows_.erase(rows_.begin() + row);
        // Keeps the current row current. When the last of 3 rows was current and is removed,
        // recNo_ 2 equals the new count and drops to 1; removing the only row gives -1.
        if (row < recNo_ || recNo_ == RecordCount())
            --recNo_;
        Notify(TDataEvent::RowRemoved, row, 1);
    }
    // The latest deletion first, so that each row finds the neighbours it had.
    std::sort(deleted_.begin(), deleted_.end(), [](const TRecord &a, const TRecord &b) {
        return a.ChangeOrder > b.ChangeOrder;
    });
    for (TRecord &record : deleted_) {
        if (!record.Original)  // applied: the row is gone
            continue;
        // Two neighbours deleted in turn at row 2 both hold DeletedAt 2, and restoring the later
        // one first puts them back in order. The clamp covers rows gone for good: a row deleted at
        // 2 goes to 1 when only one row is left.
        const int row = std::clamp(record.DeletedAt, 0, RecordCount());
        rows_.insert(rows_.begin() + row, std::move(record));
        if (row <= recNo_ || recNo_ < 0)
            ++recNo_;
        Notify(TDataEvent::RowInserted, row, 1);
    }
    deleted_.clear();
    Notify(TDataEvent::StateChanged);
}

void TClientDataSet::Refresh()
{
    CheckActive();
    // Comes ahead of the check for pending changes, because it can post an edit and so create one.
    CheckBrowseMode();
    if (HasPendingChanges())
        Raise(QStringLiteral("Cannot refresh while changes are pending; apply them first"));
    TDataSetProvider &provider = Provider();
    provider.Reset();
    try {
        FetchFirstPacket();
    } catch (...) {
        // The provider was reset but the old rows are still held, so a further packet would not
        // continue them.
        fetchBroken_ = true;
        throw;
    }
    recNo_ = rows_.empty() ? -1 : 0;
    Notify(TDataEvent::ActiveChanged);
}

} // namespace db
