#pragma once

// The link between a dataset and the controls that show it. A data source
// passes the dataset's notifications on to its data links (one per
// data-aware control) and to its own events.

#include "platform/db/DataSet.h"
#include "platform/rtl/Component.h"

#include <QList>
#include <functional>

class TDataLink;

class TDataSource : public TComponent {
public:
    explicit TDataSource(TComponent* owner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    // A disabled source tells its links nothing and shows them an inactive dataset.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Whether a data-aware control may put the dataset into edit by itself.
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }
    // Inactive when there is no dataset or the source is disabled.
    TDataSetState State() const;

    std::function<void(TDataSource*)> OnStateChange;
    // The changed field, or nullptr for a move, an open or a refresh.
    std::function<void(TDataSource*, TField*)> OnDataChange;
    std::function<void(TDataSource*)> OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;

    void StateChanged();
    void DataSetChanged();
    void RecordChanged(TField* field);
    void UpdateData();
    void ActiveChanged();
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);

    TReference<TDataSet> dataSet_{this, [this] { StateChanged(); }};
    bool enabled_ = true;
    bool autoEdit_ = true;
    TDataSetState lastState_ = TDataSetState::Inactive;
    QList<TDataLink*> links_;
};

// What a data-aware control derives from (or holds) to follow its source.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const { return source_ ? source_->DataSet() : nullptr; }
    bool Active() const { return active_; }
    bool Editing() const { return editing_; }
    // Puts a browsing dataset into edit (when the source allows AutoEdit);
    // true when the dataset then edits or inserts.
    bool Edit();

protected:
    virtual void ActiveChanged() {}
    // The dataset moved, opened or re-read its rows.
    virtual void DataSetChanged() {}
    // A field of the current record changed (nullptr: the whole record).
    virtual void RecordChanged(TField* /*field*/) {}
    virtual void EditingChanged() {}
    // Asked before a post: write pending control text into the field.
    virtual void UpdateData() {}

private:
    friend class TDataSource;

    void SyncState();

    TDataSource* source_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
};
