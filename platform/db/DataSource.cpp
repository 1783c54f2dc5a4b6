/*
 * Fans a dataset's notifications out to the data links and then to the source's own events. A link
 * keeps its own active and editing flags, which SyncState refreshes from State(), and data
 * notifications go to links whose flag is active. That is why state is passed on before data when
 * a dataset is attached or the source is enabled. The loops run over copies of links_, since a
 * callback may bind or unbind links.
 */
#include "platform/db/DataSource.h"

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource()
{
    if (dataSet_) {
        dataSet_->RemoveDataSource(this);
        // Cleared before the links let go, so nothing reaches the dataset through this source
        // while they do.
        dataSet_ = nullptr;
    }
    // Each link lets go as if its control had been unbound, so the control
    // shows an inactive dataset instead of keeping a reference to this source.
    const QList<TDataLink*> links = links_;
    for (TDataLink* link : links)
        link->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        dataSet_->RemoveDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->AddDataSource(this);
    StateChanged();
    if (State() != TDataSetState::Inactive)
        DataSetChanged();
}

void TDataSource::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    StateChanged();
    if (enabled_ && State() != TDataSetState::Inactive)
        DataSetChanged();
}

TDataSetState TDataSource::State() const
{
    return dataSet_ && enabled_ ? dataSet_->State() : TDataSetState::Inactive;
}

void TDataSource::StateChanged()
{
    // Links sync even when the state equals lastState_: swapping one browsing dataset for another
    // raises no OnStateChange, yet the links still check their flags.
    for (TDataLink* link : QList<TDataLink*>(links_))
        link->SyncState();
    const TDataSetState now = State();
    if (now == lastState_)
        return;
    lastState_ = now;
    if (OnStateChange)
        OnStateChange(this);
}

void TDataSource::DataSetChanged()
{
    if (!enabled_)
        return;
    for (TDataLink* link : QList<TDataLink*>(links_))
        if (link->Active())
            link->DataSetChanged();
    if (OnDataChange)
        OnDataChange(this, nullptr);
}

void TDataSource::RecordChanged(TField* field)
{
    if (!enabled_)
        return;
    for (TDataLink* link : QList<TDataLink*>(links_))
        if (link->Active())
            link->RecordChanged(field);
    if (OnDataChange)
        OnDataChange(this, field);
}

void TDataSource::UpdateData()
{
    if (!enabled_)
        return;
    for (TDataLink* link : QList<TDataLink*>(links_))
        if (link->Active())
            link->UpdateData();
    if (OnUpdateData)
        OnUpdateData(this);
}

void TDataSource::AddLink(TDataLink* link)
{
    if (!links_.contains(link))
        links_.append(link);
}

void TDataSource::RemoveLink(TDataLink* link) { links_.removeAll(link); }

// --- TDataLink -------------------------------------------------------------

TDataLink::~TDataLink()
{
    if (source_)
        source_->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == source_)
        return;
    if (source_)
        source_->RemoveLink(this);
    source_ = source;
    if (source_)
        source_->AddLink(this);
    SyncState();
}

void TDataLink::SyncState()
{
    const TDataSetState state = source_ ? source_->State() : TDataSetState::Inactive;
    const bool active = state != TDataSetState::Inactive;
    const bool editing = state == TDataSetState::Edit || state == TDataSetState::Insert;
    // The flag is set before the callback, so an override that asks Active() gets the new value.
    if (active != active_) {
        active_ = active;
        ActiveChanged();
    }
    if (editing != editing_) {
        editing_ = editing;
        EditingChanged();
    }
}

bool TDataLink::Edit()
{
    if (!active_ || !source_)
        return false;
    // editing_ changes only in SyncState, so the result shows whether the dataset's state change
    // came back through the source, not merely that Edit() was called.
    if (!editing_ && source_->AutoEdit() && source_->State() == TDataSetState::Browse)
        source_->DataSet()->Edit();
    return editing_;
}
