#pragma once

#include "db/DataSet.h"
#include "db/Packet.h"

#include <memory>

namespace db {

class TDataSetProvider;

// Rows fetched in packets from a provider and held in memory with the changes
// made to them, which stay pending until ApplyUpdates writes them back.
// Rows come only from opening, GetNextPacket and Refresh, never on demand.
class TClientDataSet : public TDataSet {
public:
    explicit TClientDataSet(rtl::TComponent *owner);
    ~TClientDataSet() override;
    const char *ClassName() const override { return "TClientDataSet"; }
    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

    const QString &ProviderName() const { return providerName_; }
    void SetProviderName(const QString &name) { providerName_ = name; }
    int PacketRecords() const { return packetRecords_; }
    void SetPacketRecords(int count) { packetRecords_ = count; }
    bool FetchOnDemand() const { return fetchOnDemand_; }
    void SetFetchOnDemand(bool onDemand) { fetchOnDemand_ = onDemand; }

    // Opening fetches the first packet; closing drops the rows, the pending
    // changes and the all-rows-fetched flag and resets the provider.
    bool Active() const override { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool active) override;
    TDataSetState State() const override { return state_; }

    // Appends up to PacketRecords rows and yields how many came; 0 without any
    // database work once all rows were fetched.
    int GetNextPacket();
    // Writes the pending changes back; yields the number that failed, which
    // stay pending with the database's reason in RowError.
    int ApplyUpdates(int MaxErrors);

    int FieldCount() const override;
    const TFieldDef &Field(int field) const override;
    TColumnKind FieldKind(int field) const override;
    bool FieldEditable(int row, int field) const override;

    int RecordCount() const override { return int(rows_.size()); }
    int RecNo() const override { return recNo_; }
    void SetRecNo(int row) override;
    QVariant Value(int row, int field) const override;
    QString DisplayText(int row, int field) const override;
    void SetFieldText(int field, const QString &text) override;

    TUpdateStatus RowStatus(int row) const override;
    QString RowError(int row) const override;
    bool HasPendingChanges() const override;
    bool Modified() const override;

    void Edit() override;
    void Insert() override;
    void Append() override;
    void Post() override;
    void Cancel() override;
    void Delete() override;
    // Reads the rows again from the first packet; refused while changes are pending.
    void Refresh() override;

private:
    struct TRecord {
        TRowValues Values;                      // as shown
        std::unique_ptr<TRowValues> Original;   // as fetched, once changed
        TUpdateStatus Status = TUpdateStatus::usUnmodified;
        QString Error;
        unsigned long long ChangeOrder = 0;     // when it first changed
        int DeletedAt = -1;                     // its row when it was deleted
    };

    void OpenData();
    void CloseData();
    void FetchFirstPacket();
    void AppendRows(std::vector<TRowValues> &rows);
    // The component of the owner named by ProviderName, if it is a provider.
    TDataSetProvider *FindProvider() const;
    TDataSetProvider &Provider() const;
    void CheckActive() const;
    // Posts the row in edit when it changed, else abandons it.
    void CheckBrowseMode();
    void CheckRow(int row) const;
    void CheckField(int field) const;
    const TRowValues &RowValues(int row) const;
    void MarkChanged(TRecord &record);
    // After a write-back: rows whose deletion was written leave the grid, rows
    // whose deletion failed come back at their place, still pending.
    void ReconcileDeletions();
    void StartInsert(int position);
    [[noreturn]] void Raise(const QString &message) const;

    QString providerName_;
    int packetRecords_ = -1;
    bool fetchOnDemand_ = false;  // kept for the stored form: rows never come on demand

    TDataSetState state_ = TDataSetState::dsInactive;
    std::shared_ptr<const TPacketMetadata> metadata_;
    std::vector<TRecord> rows_;
    std::vector<TRecord> deleted_;  // pending deletions, no longer shown
    bool allFetched_ = false;
    bool fetchBroken_ = false;      // a packet failed: the provider's place is lost
    int recNo_ = -1;
    TRowValues buffer_;             // the row in edit or insert
    bool insertTouched_ = false;
    unsigned long long nextChangeOrder_ = 1;
};

} // namespace db
