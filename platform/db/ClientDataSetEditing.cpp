/*
 * Shows, edits, inserts and deletes the rows held in memory, without touching the database. Edit
 * or StartInsert fills a buffer that stands in for the current row's values until Post moves it
 * into the record or Cancel drops it. Post and Delete also leave what a write-back needs: a
 * status, a change number and, for rows that came from the database, the values as fetched. Moves
 * and new insertions first go through CheckBrowseMode, which ends an edit in progress.
 */
#include "db/ClientDataSet.h"

#include "db/FieldText.h"
#include "db/Values.h"
#include "rtl/Exceptions.h"

namespace db {
namespace {

bool SameRow(const TRowValues &a, const TRowValues &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameValue(a[i], b[i]))
            return false;
    return true;
}

} // namespace

int TClientDataSet::FieldCount() const { return metadata_ ? int(metadata_->Columns.size()) : 0; }

void TClientDataSet::CheckField(int field) const
{
    if (field < 0 || field >= FieldCount())
        rtl::RaiseListIndexError(field);
}

void TClientDataSet::CheckRow(int row) const
{
    if (row < 0 || row >= RecordCount())
        rtl::RaiseListIndexError(row);
}

const TFieldDef &TClientDataSet::Field(int field) const
{
    CheckField(field);
    return metadata_->Columns[size_t(field)].Def;
}

TColumnKind TClientDataSet::FieldKind(int field) const
{
    CheckField(field);
    return metadata_->Columns[size_t(field)].Kind;
}

const TRowValues &TClientDataSet::RowValues(int row) const
{
    CheckRow(row);
    // Lets typed values show before they are posted; the record itself stays as it was, so an edit
    // can be cancelled by dropping the buffer.
    if (row == recNo_ && IsEditing(state_))
        return buffer_;
    return rows_[size_t(row)].Values;
}

bool TClientDataSet::FieldEditable(int row, int field) const
{
    CheckField(field);
    const TColumn &column = metadata_->Columns[size_t(field)];
    // A row whose deletion is pending only shows what the database still holds.
    if (!Traits(column.Kind).Editable || RowStatus(row) == TUpdateStatus::usDeleted)
        return false;
    return !IsCutBlob(RowValues(row)[size_t(field)]);
}

QVariant TClientDataSet::Value(int row, int field) const
{
    CheckField(field);
    return FieldPublicValue(metadata_->Columns[size_t(field)], RowValues(row)[size_t(field)]);
}

QString TClientDataSet::DisplayText(int row, int field) const
{
    CheckField(field);
    return FieldDisplayText(metadata_->Columns[size_t(field)], RowValues(row)[size_t(field)]);
}

void TClientDataSet::SetFieldText(int field, const QString &text)
{
    CheckActive();
    CheckField(field);
    const TColumn &column = metadata_->Columns[size_t(field)];
    // The text the cell shows already changes nothing: text the locale cannot
    // read shows marks, which must not replace the bytes held.
    if (recNo_ >= 0 && text == FieldDisplayText(column, RowValues(recNo_)[size_t(field)]))
        return;
    // Converted before Edit, so text that raises here leaves a browsing dataset in browse state.
    const QVariant value = FieldValueFromText(column, text);
    if (state_ == TDataSetState::dsBrowse)
        Edit();
    // Checked after Edit, because on an empty dataset Edit appends a row; before that recNo_ is -1
    // and the row check would raise.
    if (!FieldEditable(recNo_, field))
        throw rtl::EDatabaseError(QStringLiteral("Field '%1' cannot be modified")
                                      .arg(rtl::AnsiToWide(column.Def.Name)));
    buffer_[size_t(field)] = value;
    if (state_ == TDataSetState::dsInsert)
        insertTouched_ = true;
    Notify(TDataEvent::RowChanged, recNo_, 1);
}

TUpdateStatus TClientDataSet::RowStatus(int row) const
{
    CheckRow(row);
    // The record behind a new row stays usUnmodified until Post, so the state has to tell that it
    // is an insertion.
    if (state_ == TDataSetState::dsInsert && row == recNo_)
        return TUpdateStatus::usInserted;
    return rows_[size_t(row)].Status;
}

QString TClientDataSet::RowError(int row) const
{
    CheckRow(row);
    return rows_[size_t(row)].Error;
}

bool TClientDataSet::Modified() const
{
    // Compared by value: a field changed from 5 to 7 and back to 5 leaves nothing to post.
    if (state_ == TDataSetState::dsEdit)
        return !SameRow(buffer_, rows_[size_t(recNo_)].Values);
    return state_ == TDataSetState::dsInsert && insertTouched_;
}

void TClientDataSet::CheckBrowseMode()
{
    if (!IsEditing(state_))
        return;
    // Text still in a control counts as a change; a text the field refuses stops here.
    Notify(TDataEvent::UpdateRecord);
    if (Modified())
        Post();
    else
        Cancel();
}

void TClientDataSet::SetRecNo(int row)
{
    CheckActive();
    if (row == recNo_)
        return;
    // With the untouched row at 2, a move to row 5 aims at what is row 4 once Cancel has removed
    // the new one.
    if (state_ == TDataSetState::dsInsert && !insertTouched_ && row > recNo_)
        --row;  // the untouched new row above the target goes away
    CheckBrowseMode();
    CheckRow(row);
    recNo_ = row;
    Notify(TDataEvent::StateChanged);
}

void TClientDataSet::Edit()
{
    CheckActive();
    if (state_ != TDataSetState::dsBrowse)
        return;
    if (rows_.empty()) {
        Append();
        return;
    }
    buffer_ = rows_[size_t(recNo_)].Values;
    state_ = TDataSetState::dsEdit;
    Notify(TDataEvent::StateChanged);
}

void TClientDataSet::Insert()
{
    CheckActive();
    CheckBrowseMode();
    // The position is read after CheckBrowseMode, since cancelling an insertion can move it; -1 on
    // an empty dataset becomes row 0.
    StartInsert(recNo_ < 0 ? 0 : recNo_);
}

void TClientDataSet::Append()
{
    CheckActive();
    CheckBrowseMode();
    StartInsert(RecordCount());
}

void TClientDataSet::StartInsert(int position)
{
    // The new row shows at once; it counts as a change only once it is posted.
    rows_.insert(rows_.begin() + position, TRecord{TRowValues(size_t(FieldCount())), nullptr,
                                                   TUpdateStatus::usUnmodified, {}, 0});
    buffer_ = TRowValues(size_t(FieldCount()));
    insertTouched_ = false;
    recNo_ = position;
    state_ = TDataSetState::dsInsert;
    Notify(TDataEvent::RowInserted, position, 1);
    Notify(TDataEvent::StateChanged);
}

// Numbers only grow, and ApplyUpdates writes in their order. Post takes one when a row becomes
// pending and keeps it through later edits; Delete takes a fresh one.
void TClientDataSet::MarkChanged(TRecord &record) { record.ChangeOrder = nextChangeOrder_++; }

void TClientDataSet::Post()
{
    CheckActive();
    if (state_ == TDataSetState::dsEdit) {
        TRecord &record = rows_[size_t(recNo_)];
        if (!SameRow(buffer_, record.Values)) {
            // Only the first change saves Original. A second edit before the write-back must keep
            // it, as the database still holds those values and not the ones from the first edit.
            if (record.Status == TUpdateStatus::usUnmodified) {
                record.Original = std::make_unique<TRowValues>(record.Values);
                record.Status = TUpdateStatus::usModified;
                MarkChanged(record);
            }
            record.Values = std::move(buffer_);
            // A row edited back to its fetched values is no longer pending: 5 posted as 7 and
            // later as 5 ends usUnmodified with order 0. An inserted row has no Original, and the
            // status test keeps that null from being dereferenced.
            if (record.Status == TUpdateStatus::usModified && SameRow(record.Values, *record.Original)) {
                record.Status = TUpdateStatus::usUnmodified;
                record.Original.reset();
                record.ChangeOrder = 0;
            }
            record.Error.clear();
        }
    } else if (state_ == TDataSetState::dsInsert) {
        TRecord &record = rows_[size_t(recNo_)];
        // Posting directly makes even an untouched new row a pending insertion; CheckBrowseMode
        // would have cancelled it.
        record.Values = std::move(buffer_);
        record.Status = TUpdateStatus::usInserted;
        MarkChanged(record);
    } else {
        return;
    }
    buffer_.clear();
    state_ = TDataSetState::dsBrowse;
    Notify(TDataEvent::RowChanged, recNo_, 1);
    Notify(TDataEvent::StateChanged);
}

void TClientDataSet::Cancel()
{
    if (state_ == TDataSetState::dsEdit) {
        buffer_.clear();
        state_ = TDataSetState::dsBrowse;
        Notify(TDataEvent::RowChanged, recNo_, 1);
    } else if (state_ == TDataSetState::dsInsert) {
        const int row = recNo_;
        rows_.erase(rows_.begin() + row);
        buffer_.clear();
        state_ = TDataSetState::dsBrowse;
        // The row after the removed one takes its index; when there is none the last row becomes
        // current, or -1 when no rows are left.
        recNo_ = std::min(row, RecordCount() - 1);
        Notify(TDataEvent::RowRemoved, row, 1);
    } else {
        return;
    }
    Notify(TDataEvent::StateChanged);
}

void TClientDataSet::Delete()
{
    CheckActive();
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    // Drops an edit in progress, so the deleted record holds the last posted values; in browse
    // state it does nothing.
    Cancel();
    if (rows_.empty())
        Raise(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const int row = recNo_;
    TRecord record = std::move(rows_[size_t(row)]);
    rows_.erase(rows_.begin() + row);
    // A row whose insertion is still pending is unknown to the database, so it just disappears,
    // with nothing left to write.
    if (record.Status != TUpdateStatus::usInserted) {
        // Original marks the deletion as pending for ReconcileDeletions, so an unchanged row gets
        // a copy here; a modified one keeps its fetched values.
        if (!record.Original)
            record.Original = std::make_unique<TRowValues>(record.Values);
        record.Status = TUpdateStatus::usDeleted;
        record.Error.clear();
        record.DeletedAt = row;
        MarkChanged(record);
        deleted_.push_back(std::move(record));
    }
    recNo_ = std::min(row, RecordCount() - 1);
    Notify(TDataEvent::RowRemoved, row, 1);
    Notify(TDataEvent::StateChanged);
}

} // namespace db
