// Finding a row in the lookup dialog: the incremental search under
// "Busqueda Incremental", the whole-value search beside it and the choice of
// the search column.

#include "lookup/DLLUFORM.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variants.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZxCmbCodigo.h"
#include "platform/vcl/Edit.h"

void TCaptura::edtBusquedaKeyPress(TComponent* /*sender*/, QChar& /*key*/)
{
    gStBusqueda = edtBusqueda->Text();
}

void TCaptura::edtBusquedaChange(TComponent* /*sender*/)
{
    const QString text = edtBusqueda->Text();
    if (text.isEmpty())
        return;
    const QString column = CmbCampos->Codigos().Strings(CmbCampos->ItemIndex());
    // The type of the value in the current row, not the field's declared type.
    const auto valueType = static_cast<QMetaType::Type>(CdsTmp->FieldByName(column)->Value().typeId());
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
