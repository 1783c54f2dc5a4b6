#pragma once

// The link of a data-aware control to one field of its data source's
// dataset. The field is looked up by name at each use, so a dataset that
// re-creates its fields on every open never leaves a stale pointer here.

#include "platform/db/DataSource.h"

#include <QString>
#include <functional>

class TFieldDataLink : public TDataLink {
public:
    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);
    // The field while the dataset is active and has it, else nullptr.
    TField* Field() const;

    // The control holds a value the field has not received yet.
    bool Modified() const { return modified_; }
    void SetModified() { modified_ = true; }
    // Shows the field's value again, dropping the control's pending value.
    void Reset();
    // Writes a pending value into the field (OnUpdateData); errors pass on.
    void UpdateRecord();

    // The field's value changed or the record moved: show it.
    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<void()> OnActiveChange;
    // Write the control's value into Field().
    std::function<void()> OnUpdateData;

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void RecordChanged(TField* field) override;
    void EditingChanged() override;
    void UpdateData() override;

private:
    void DataChanged();

    QString fieldName_;
    bool modified_ = false;
};
