/*
 * Passes dataset changes to data-aware controls and collects their unsaved text on the way back. A
 * TDataSource observes one dataset and keeps plain pointers to its links; each link points back,
 * and both sides must be updated together. Events flow from the dataset through DataSetEvent and
 * NotifyLinks to DataEvent. Text flows the other way, when UpdateRecord calls UpdateData on the
 * links.
 */
#include "DB.h"

#include "rtl/Exceptions.h"
#include "rtl/StoredComponent.h"

#include <QApplication>
#include <QMessageBox>

namespace clx {

TDataLink::~TDataLink()
{
    // Leaves the source's list, so that the source doesn't notify a link that is gone.
    if (source_)
        std::erase(source_->links_, this);
}

void TDataLink::SetDataSource(TDataSource *source)
{
    if (source == source_)
        return;
    if (source_)
        std::erase(source_->links_, this);
    source_ = source;
    if (source_)
        source_->links_.push_back(this);
    // Sent after both sides are updated, and for a null source too, so the control can read its
    // new state or go blank.
    DataEvent(db::TDataEvent::ActiveChanged, -1, 0);
}

db::TDataSet *TDataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

void TDataLink::UpdateRecordThen(void (db::TDataSet::*operation)())
{
    // Active() implies a source, so source_ can be used below without another check.
    db::TDataSet *dataSet = ActiveDataSet();
    if (!dataSet)
        return;
    // Comes first so that the operation sees the text still held in the controls. If the dataset
    // refuses it, the exception leaves here and the operation doesn't run.
    source_->UpdateRecord();
    (dataSet->*operation)();
}

bool TDataLink::Active() const { return State() != db::TDataSetState::dsInactive; }

db::TDataSetState TDataLink::State() const
{
    return source_ ? source_->State() : db::TDataSetState::dsInactive;
}

TDataSource::TDataSource(rtl::TComponent *owner) : rtl::TComponent(owner) {}

TDataSource::~TDataSource()
{
    if (dataSet_)
        dataSet_->RemoveObserver(this);
    dataSet_ = nullptr;
    // The controls may outlive the source: they go blank rather than dangle.
    for (TDataLink *link : std::vector(links_)) {
        // Cleared before the event, so a control that asks for its state while handling it gets
        // dsInactive and no dataset.
        link->source_ = nullptr;
        link->DataEvent(db::TDataEvent::ActiveChanged, -1, 0);
    }
}

void TDataSource::SetDataSet(db::TDataSet *dataSet)
{
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        dataSet_->RemoveObserver(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->AddObserver(this);
    NotifyLinks(db::TDataEvent::ActiveChanged);
}

void TDataSource::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // State() depends on the flag, so for the links switching it looks the same as the dataset
    // opening or closing.
    NotifyLinks(db::TDataEvent::ActiveChanged);
}

db::TDataSetState TDataSource::State() const
{
    if (!enabled_ || !dataSet_ || !dataSet_->Active())
        return db::TDataSetState::dsInactive;
    return dataSet_->State();
}

bool TDataSource::Edit()
{
    // dsBrowse already implies an enabled source with an open dataset. With AutoEdit off nothing
    // is started, but a row already in edit or insert still gives true.
    if (autoEdit_ && State() == db::TDataSetState::dsBrowse)
        dataSet_->Edit();
    return db::IsEditing(State());
}

void TDataSource::UpdateRecord()
{
    // Walks a copy, because a control may link or unlink itself meanwhile and change links_ under
    // the loop.
    for (TDataLink *link : std::vector(links_))
        link->UpdateData();
}

void TDataSource::DataSetEvent(db::TDataEvent event, int row, int count)
{
    // Events missed while disabled are not replayed; the ActiveChanged sent on enabling tells the
    // controls to read the dataset afresh.
    if (!enabled_)
        return;
    // This event is a request for the controls' text rather than news of a change, so it goes to
    // UpdateData instead of DataEvent.
    if (event == db::TDataEvent::UpdateRecord)
        UpdateRecord();
    else
        NotifyLinks(event, row, count);
}

void TDataSource::DataSetDestroyed()
{
    // No RemoveObserver here, as the dataset itself is going; the pointer is dropped first so the
    // links find none when notified.
    dataSet_ = nullptr;
    NotifyLinks(db::TDataEvent::ActiveChanged);
}

void TDataSource::NotifyLinks(db::TDataEvent event, int row, int count)
{
    for (TDataLink *link : std::vector(links_))
        link->DataEvent(event, row, count);
}

bool TDataSource::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                    rtl::TStoredContext &context)
{
    if (name == QLatin1String("DataSet")) {
        SetDataSet(rtl::StoredComponent<db::TDataSet>(value, context, "dataset"));
    } else if (name == QLatin1String("AutoEdit"))
        SetAutoEdit(value.AsBool());
    else if (name == QLatin1String("Enabled"))
        SetEnabled(value.AsBool());
    else
        return rtl::TComponent::SetStoredProperty(name, value, context);
    return true;
}

bool ConfirmRecordDelete(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
                    QMessageBox::Ok | QMessageBox::Cancel, parent ? parent->window() : nullptr);
    box.setDefaultButton(QMessageBox::Ok);
    // The question comes while a handler runs under the busy cursor.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool agreed = box.exec() == QMessageBox::Ok;
    // Override cursors stack: this removes only the arrow, and a busy cursor set by Dispatch
    // applies again for the rest of the handler.
    QApplication::restoreOverrideCursor();
    return agreed;
}

} // namespace clx
