#pragma once

// The dataset: a cursor over client-held records, with the framework's states
// and events. Subclasses supply the rows (InternalFetch) and, optionally, take
// every stored row (InternalApply); the base alone is an in-memory table whose
// columns are its persistent data fields.

#include "platform/db/Field.h"
#include "platform/protocol/Provider.h"
#include "platform/db/RecordStore.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

class TDataSource;

namespace zdb {
class FilterProgram;
}

enum class TDataSetState { Inactive, Browse, Edit, Insert, CalcFields };
enum class TDataAction { Fail, Abort, Retry };

enum class TLocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

struct TIndexDef {
    QString Name;
    QStringList Fields;
    bool Unique = false;
};

class TDataSet : public TComponent {
public:
    using TDataSetNotifyEvent = std::function<void(TDataSet*)>;
    using TDataSetErrorEvent = std::function<void(TDataSet*, EDatabaseError&, TDataAction&)>;

    explicit TDataSet(TComponent* owner = nullptr);
    ~TDataSet() override;

    // --- lifecycle
    void Open();
    void Close();
    bool Active() const { return state_ != TDataSetState::Inactive; }
    void SetActive(bool active);
    // Re-reads the rows, keeping the cursor at the same record number where possible.
    void Refresh();
    TDataSetState State() const { return state_; }
    bool Modified() const { return modified_; }

    // --- navigation (a pending edit or insert is posted first)
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    // While inserting, the new record counts and sits at RecNo().
    int RecordCount() const;
    int RecNo() const;   // 1-based; 0 when empty or closed
    void SetRecNo(int recNo);
    bool IsEmpty() const { return RecordCount() == 0; }
    // Text fields match on a prefix with PartialKey; other types on equality.
    // keyValues is one value, or a QVariantList with one value per key field.
    bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options = {});

    // --- editing
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit or insert.
    void CheckBrowseMode();

    // --- fields
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const { return fields_.at(index); }
    // Letter case ignored; FieldByName throws EDatabaseError "Field 'X' not found".
    TField* FindField(const QString& name) const;
    TField* FieldByName(const QString& name) const;
    // The stored value of visible row recNo0 (0-based) without moving the
    // cursor; the record under edit or insert gives its pending values.
    QVariant RowValue(int recNo0, const TField* field) const;

    // --- what the provider noted on the rows of the last open or refresh
    // (e.g. a stored value it could not read and sent as empty)
    const QStringList& Notices() const { return notices_; }

    // --- client filter, applied while Filtered
    const QString& Filter() const { return filterText_; }
    void SetFilter(const QString& expression);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);

    // --- indexes ("F1;F2"), unique ones checked whenever a row is stored
    void AddIndex(const QString& name, const QString& fields, bool unique);
    const QList<TIndexDef>& IndexDefs() const { return indexes_; }

    // --- data-aware controls
    void DisableControls() { ++disableCount_; }
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // --- events (sender: this dataset)
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, OnNewRecord;
    TDataSetNotifyEvent BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost;
    TDataSetNotifyEvent BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnCalcFields;
    TDataSetErrorEvent OnPostError;
    // After an open or refresh whose rows came with notices.
    std::function<void(TDataSet*, const QStringList&)> OnFetchNotices;
    TDataSetErrorEvent OnDeleteError;

protected:
    // The rows to show: columns and rows, each row one value per column.
    virtual zdb::RowSet InternalFetch();
    // Called inside the store step of Post and Delete with the row as it is
    // to be stored; `assigned` receives values the store gave (column -> value).
    // Throws EDatabaseError to refuse the row.
    virtual void InternalApply(const zdb::RowChange& change, QVariantMap& assigned);
    virtual void InternalClose() {}
    // Around the computing of the calculated fields of the rows just loaded
    // (open, refresh, a new filter); they nest.
    virtual void InternalBeginCalculating() {}
    virtual void InternalEndCalculating() {}

    // Event dispatchers; a subclass may add behaviour and call the base.
    virtual void DoBeforeOpen();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoAfterClose();
    virtual void DoBeforeInsert();
    virtual void DoAfterInsert();
    virtual void DoOnNewRecord();
    virtual void DoBeforeEdit();
    virtual void DoAfterEdit();
    virtual void DoBeforePost();
    virtual void DoAfterPost();
    virtual void DoBeforeCancel();
    virtual void DoAfterCancel();
    virtual void DoBeforeDelete();
    virtual void DoAfterDelete();
    virtual void DoBeforeScroll();
    virtual void DoAfterScroll();
    virtual void DoOnCalcFields();

    void CheckActive() const;
    // Data fields in field order, as sent in applied rows.
    QStringList DataFieldNames() const;

public:
    struct LocateKey {
        const TField* field;
        bool text;
        QVariant value;   // the stored form; text keys as QString
    };

private:
    friend class TField;
    friend class TDataSource;

    enum class DataEvent { StateChanged, DataSetChanged, RecordChanged, UpdateData };

    // fields
    void AttachField(TField* field);
    void DetachField(TField* field);
    void BindFields(const QList<zdb::ColumnDef>& columns);
    void BindByName(const QList<zdb::ColumnDef>& columns);
    bool ReuseBinding(const QList<zdb::ColumnDef>& columns);
    void KeepBinding(const QList<zdb::ColumnDef>& columns);
    void DestroyOwnFields();
    QList<TField*> FieldList(const QString& names) const;
    QVariant ReadField(const TField* field) const;
    void WriteField(TField* field, const QVariant& value);
    QVariant& SlotOf(zdb::Record& record, const TField* field) const;
    const QVariant* SlotOf(const zdb::Record& record, const TField* field) const;
    const zdb::Record* CurrentRecord() const;
    int FindRecord(const QList<LocateKey>& keys, TLocateOptions options) const;

    // rows, filter, calculated fields
    void ResetToInactive();
    void TakeNotices(zdb::RowSet& rows);
    void ReportNotices();
    void LoadRows(zdb::RowSet&& rowSet);
    void CompileFilter();
    void ApplyFilter();
    void RefilterAndFirst();
    bool PassesFilter(const zdb::Record& record) const;
    void EnsureCalculated(zdb::Record& record);
    // Computes the calculated fields of `record` from empty values, in the CalcFields state.
    void CalculateRecord(zdb::Record& record);
    // Recomputes the record under edit or insert, keeping its calculated values and its state.
    void RecalculateEditBuffer();
    zdb::Record EmptyRecord() const;

    // state machine and store step
    void SetState(TDataSetState state);
    void BeginInsert(bool append);
    void DiscardEdit();
    // Moves the cursor with its events; bof and eof are the flags after the move.
    void ScrollTo(int visiblePos, bool bof, bool eof);
    void CheckRequiredFields() const;
    void CheckUniqueIndexes(const zdb::Record& record, int skipRow) const;
    void RunStoreStep(const std::function<void()>& store, const TDataSetErrorEvent& onError);
    void StoreRecord();
    void ApplyDelete();
    zdb::RowChange MakeChange(zdb::ChangeKind kind, const zdb::Record* oldRow, const zdb::Record* newRow) const;
    void TakeAssigned(zdb::Record& record, const QVariantMap& assigned);

    // notifications
    void Notify(DataEvent event, TField* field = nullptr);
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);

    TDataSetState state_ = TDataSetState::Inactive;
    QList<TField*> fields_;
    QList<TField*> ownFields_;   // created from the columns, freed at close
    int columnCount_ = 0;
    int calcCount_ = 0;
    // The last binding: slots follow from the field names, their kinds and
    // the column names alone, so an open with the same ones reuses them.
    struct BoundField {
        QString name;
        bool calculated;
        int slot;
    };
    QList<BoundField> boundFields_;
    QStringList boundColumns_;
    zdb::RecordStore store_;
    int cur_ = -1;               // visible position of the current record
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;

    zdb::Record editBuffer_;     // the record under edit or insert
    int insertPos_ = -1;         // where an inserted record goes
    zdb::Record* calcTarget_ = nullptr;
    bool recalculating_ = false;

    QStringList notices_;

    QString filterText_;
    bool filtered_ = false;
    std::unique_ptr<zdb::FilterProgram> filter_;

    QList<TIndexDef> indexes_;
    QList<TDataSource*> dataSources_;
    int disableCount_ = 0;
};
