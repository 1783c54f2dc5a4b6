/*
 * Ties a control to one field in both directions. A new field name, a reset and changes of
 * activation, dataset or record lead to DataChanged, which drops the pending mark and has the
 * control show the field. UpdateRecord carries a pending value the other way.
 */
#include "platform/vcl/FieldDataLink.h"

void TFieldDataLink::SetFieldName(const QString& name)
{
    fieldName_ = name;
    DataChanged();
}

TField* TFieldDataLink::Field() const
{
    TDataSet* dataSet = DataSet();
    if (!Active() || !dataSet || fieldName_.isEmpty())
        return nullptr;
    return dataSet->FindField(fieldName_);
}

void TFieldDataLink::Reset()
{
    DataChanged();
}

void TFieldDataLink::UpdateRecord()
{
    if (!modified_)
        return;
    if (Field() && OnUpdateData)
        OnUpdateData();
    // Not reached when OnUpdateData throws, so a refused value stays pending.
    modified_ = false;
}

void TFieldDataLink::DataChanged()
{
    modified_ = false;
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::ActiveChanged()
{
    if (OnActiveChange)
        OnActiveChange();
    DataChanged();
}

void TFieldDataLink::DataSetChanged()
{
    DataChanged();
}

void TFieldDataLink::RecordChanged(TField* field)
{
    if (!field || field == Field())
        DataChanged();
}

void TFieldDataLink::EditingChanged()
{
    if (OnEditingChange)
        OnEditingChange();
}

void TFieldDataLink::UpdateData()
{
    UpdateRecord();
}
