#pragma once

// The modal calendar of a date button: "Calendario" (TZCalendario),
// "BtnAceptar" (mrOk, also a double click on a day) and "BtnCancelar".

#include "platform/vcl/Form.h"

#include <QDate>

class TZCalendario;

class TZFechaDialog : public TForm {
public:
    TZFechaDialog(TComponent* owner, const QDate& initial);

    QDate Date() const;
    TZCalendario* Calendar() const { return calendar_; }

private:
    TZCalendario* calendar_ = nullptr;
};
