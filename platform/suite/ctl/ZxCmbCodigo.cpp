/*
 * Pairs each combo item with the code at the same index in codigos_, so both lists must keep the
 * same order.
 */
#include "platform/suite/ctl/ZxCmbCodigo.h"

TZxCmbCodigo::TZxCmbCodigo(TComponent* owner) : TComboBox(owner)
{
    SetStyle(csDropDownList);
}

QString TZxCmbCodigo::CodigoActual() const
{
    const int index = ItemIndex();
    return index >= 0 && index < codigos_.Count() ? codigos_[index] : QString();
}

bool TZxCmbCodigo::SeleccionarCodigo(const QString& codigo)
{
    const int index = codigos_.IndexOf(codigo);
    // A code with no matching item is refused and the selection stays unchanged.
    if (index < 0 || index >= Items().Count())
        return false;
    SetItemIndex(index);
    return true;
}
