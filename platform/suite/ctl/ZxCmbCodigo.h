#pragma once

// A combo box whose items carry codes: Items are shown, Codigos holds one
// code per item, in the same order.

#include "platform/rtl/StringList.h"
#include "platform/vcl/ComboBox.h"

#include <QString>

class TZxCmbCodigo : public TComboBox {
public:
    explicit TZxCmbCodigo(TComponent* owner = nullptr);

    TStringList& Codigos() { return codigos_; }
    const TStringList& Codigos() const { return codigos_; }
    // The code of the selected item; empty when none is selected or it has no code.
    QString CodigoActual() const;
    // Selects the item whose code is `codigo` (letter case ignored); false when none has it.
    bool SeleccionarCodigo(const QString& codigo);

private:
    TStringList codigos_;
};
