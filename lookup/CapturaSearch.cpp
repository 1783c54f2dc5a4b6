// Finding a row in the lookup dialog: the incremental search under
// "Busqueda Incremental", the whole-value search beside it and the choice of
// the search column.

#include "lookup/DLLUFORM.h"

#include "platform/db/FieldValues.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variants.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZxCmbCodigo.h"
#include "platform/vcl/Edit.h"

void TCaptura::edtBusquedaKeyPress(TComponent* /*sender*/, QChar& /*key*/)
{
    gStBusqueda = edtBusqueda->Text();
}

namespace {

// The type of the value in the current row, not the field's declared type;
// the declared one when there is no value (no rows, or a null), so that a
// text that is no number is undone on an empty grid as on a full one.
QMetaType::Type SearchType(const TField& field)
{
    const QVariant value = field.Value();
    if (value.isNull())
        return zdb::StoredType(field.DataType());
    return static_cast<QMetaType::Type>(value.typeId());
}

} // namespace

void TCaptura::edtBusquedaChange(TComponent* /*sender*/)
{
    const QString text = edtBusqueda->Text();
    if (text.isEmpty())
        return;
    const QString column = CmbCampos->Codigos().Strings(CmbCampos->ItemIndex());
    // A lookup whose query failed has no columns to search.
    const TField* field = CdsTmp->Active() ? CdsTmp->FindField(column) : nullptr;
    if (!field)
        return;
    const QMetaType::Type valueType = SearchType(*field);
    QVariant key;
    try {
        key = VarCast(QVariant(text), valueType);
    } catch (const EVariantError&) {
        // Runs this handler again, nested, when the remembered text differs.
        edtBusqueda->SetText(gStBusqueda);
        edtValor->SetText(QString());
        Abort();
    }
    CdsTmp->Locate(column, QVariantList{key}, TLocateOption::CaseInsensitive | TLocateOption::PartialKey);
}

void TCaptura::SpeedButton1Click(TComponent* /*sender*/)
{
    gStBusqueda = edtBusqueda->Text();
    edtBusqueda->SetText(edtValor->Text());
}

void TCaptura::CmbCamposClick(TComponent* /*sender*/)
{
    edtBusqueda->SetText(QString());
    edtValor->SetText(QString());
}
