#pragma once

#include "db/DataSet.h"
#include "rtl/Classes.h"

#include <vector>

class QWidget;

namespace clx {

class TDataSource;

// The tie between a data-aware control and its data source. The control hears
// every change of the dataset through DataEvent and is asked to hand over the
// text it still holds (an open cell editor) through UpdateData.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink &) = delete;
    TDataLink &operator=(const TDataLink &) = delete;

    TDataSource *DataSource() const { return source_; }
    void SetDataSource(TDataSource *source);
    // The dataset the control shows, or null when there is no source or dataset.
    db::TDataSet *DataSet() const;
    // True when the source is enabled and its dataset is open.
    bool Active() const;
    // The dataset while Active(), else null.
    db::TDataSet *ActiveDataSet() const { return Active() ? DataSet() : nullptr; }
    db::TDataSetState State() const;
    // Has every control of the source hand over its unsaved text, then runs
    // the operation (First, Insert, Post, ...) on the dataset; nothing while
    // not Active().
    void UpdateRecordThen(void (db::TDataSet::*operation)());

    // Called for every change of the dataset, and with ActiveChanged whenever
    // the source, its dataset or its Enabled flag changes.
    virtual void DataEvent(db::TDataEvent event, int row, int count) = 0;
    // Writes what the control holds unsaved into the dataset; raises when the
    // dataset refuses it.
    virtual void UpdateData() {}

private:
    friend class TDataSource;
    TDataSource *source_ = nullptr;
};

// Links a dataset to data-aware controls: it observes the dataset and passes
// every change on to the controls linked to it.
class TDataSource : public rtl::TComponent, private db::TDataSetObserver {
public:
    explicit TDataSource(rtl::TComponent *owner);
    ~TDataSource() override;
    const char *ClassName() const override { return "TDataSource"; }

    db::TDataSet *DataSet() const { return dataSet_; }
    void SetDataSet(db::TDataSet *dataSet);
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // dsInactive unless enabled with an open dataset.
    db::TDataSetState State() const;
    // Starts editing the current row when AutoEdit allows it and the dataset
    // is browsing; true when the row is in edit or insert afterwards.
    bool Edit();
    // Asks every linked control to write its unsaved text into the dataset.
    void UpdateRecord();

    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

private:
    friend class TDataLink;
    void DataSetEvent(db::TDataEvent event, int row, int count) override;
    void DataSetDestroyed() override;
    void NotifyLinks(db::TDataEvent event, int row = -1, int count = 0);

    db::TDataSet *dataSet_ = nullptr;
    std::vector<TDataLink *> links_;
    bool autoEdit_ = true;
    bool enabled_ = true;
};

// Asks "Delete record?" under the caption "Confirm"; true when the user agreed.
bool ConfirmRecordDelete(QWidget *parent);

} // namespace clx
