/*
 * Gives the grid its default colours and keeps the list of column names beside the columns built
 * from it.
 */
#include "platform/suite/ctl/ZelvarDBgrid.h"

#include "platform/db/Field.h"

TZelvarDBgrid::TZelvarDBgrid(TComponent* owner) : TDBGrid(owner)
{
    SetRowColors(clWhite, clInfoBk);
    SetFocusColor(clHighlight);
}

QStringList TZelvarDBgrid::Columns() const
{
    if (!columnNames_.isEmpty())
        return columnNames_;
    QStringList names;
    for (int i = 0; i < ColumnCount(); ++i) {
        const TField* field = ColumnField(i);
        // A column without a field adds an empty name, so positions still match the columns.
        names << (field ? field->FieldName() : QString());
    }
    return names;
}

void TZelvarDBgrid::SetColumns(const QStringList& fieldNames)
{
    ClearColumns();
    columnNames_ = fieldNames;
    for (const QString& name : fieldNames)
        AddColumn(name);
}
