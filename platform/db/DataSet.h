#pragma once

#include "db/ColumnKind.h"
#include "db/Defs.h"
#include "rtl/Classes.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace db {

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// A row is in the edit buffer: changed or newly inserted.
inline bool IsEditing(TDataSetState state)
{
    return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

// What happened to a dataset, as its observers (data sources) hear it.
enum class TDataEvent {
    ActiveChanged,  // opened or closed: every row and field may differ
    RowsAppended,   // a packet came: rows [row, row + count) are new at the end
    RowInserted,    // a new row at `row`
    RowRemoved,     // the row at `row` is gone
    RowChanged,     // values or status of the row at `row`
    StateChanged,   // the state or the current row changed
    UpdateRecord,   // the row in edit is about to be finished: controls hand over their unsaved text
};

class TDataSetObserver {
public:
    virtual ~TDataSetObserver() = default;
    virtual void DataSetEvent(TDataEvent event, int row, int count) = 0;
    // The dataset is being destroyed: forget it, call nothing on it.
    virtual void DataSetDestroyed() {}
};

// Whether a held row differs from what was fetched, and how.
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

// A navigable, editable set of rows, as the data-aware controls see it.
// Rows are numbered from 0; values are QVariant, a null QVariant is NULL.
class TDataSet : public rtl::TComponent {
public:
    using rtl::TComponent::TComponent;
    ~TDataSet() override
    {
        for (TDataSetObserver *observer : std::vector(observers_))
            observer->DataSetDestroyed();
    }

    virtual bool Active() const = 0;
    virtual void SetActive(bool active) = 0;
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    virtual TDataSetState State() const = 0;

    virtual int FieldCount() const = 0;
    virtual const TFieldDef &Field(int field) const = 0;
    virtual TColumnKind FieldKind(int field) const = 0;
    // False for fields the grid may show but not change (binary or cut BLOBs).
    virtual bool FieldEditable(int row, int field) const = 0;

    virtual int RecordCount() const = 0;
    virtual int RecNo() const = 0;           // the current row, -1 when there is none
    virtual void SetRecNo(int row) = 0;      // leaving an edited row posts it
    virtual QVariant Value(int row, int field) const = 0;  // the edit buffer for the row in edit
    virtual QString DisplayText(int row, int field) const = 0;
    // Converts the text by the field's type into the current row's edit buffer,
    // starting an edit first when browsing. An empty text is NULL. Text that does
    // not convert raises EDatabaseError and leaves the buffer as it was.
    virtual void SetFieldText(int field, const QString &text) = 0;

    virtual TUpdateStatus RowStatus(int row) const = 0;
    // Why the last write-back of the row failed, or empty.
    virtual QString RowError(int row) const = 0;
    virtual bool HasPendingChanges() const = 0;
    virtual bool Modified() const = 0;       // the edit buffer differs from the row

    virtual void Edit() = 0;
    virtual void Insert() = 0;
    virtual void Append() = 0;
    virtual void Post() = 0;
    virtual void Cancel() = 0;
    virtual void Delete() = 0;
    virtual void Refresh() = 0;
    void First() { if (RecordCount() > 0) SetRecNo(0); }
    void Last() { if (RecordCount() > 0) SetRecNo(RecordCount() - 1); }
    void Prior() { if (RecNo() > 0) SetRecNo(RecNo() - 1); }
    void Next() { if (RecNo() + 1 < RecordCount()) SetRecNo(RecNo() + 1); }
    bool Bof() const { return RecNo() <= 0; }
    bool Eof() const { return RecNo() + 1 >= RecordCount(); }

    void AddObserver(TDataSetObserver *observer) { observers_.push_back(observer); }
    void RemoveObserver(TDataSetObserver *observer) { std::erase(observers_, observer); }

protected:
    void Notify(TDataEvent event, int row = -1, int count = 0)
    {
        for (TDataSetObserver *observer : std::vector(observers_))
            observer->DataSetEvent(event, row, count);
    }

private:
    std::vector<TDataSetObserver *> observers_;
};

} // namespace db
