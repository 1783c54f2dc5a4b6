#pragma once

// The modal calendar of a date button: "Calendar" (TMonthCalendar),
// "BtnAceptar" (mrOk, also a double click on a day) and "BtnCancelar".

#include "platform/vcl/Form.h"

#include <QDate>

class TMonthCalendar;

class TDatePickDialog : public TForm {
public:
    TDatePickDialog(TComponent* owner, const QDate& initial);

    QDate Date() const;
    TMonthCalendar* Calendar() const { return calendar_; }

private:
    TMonthCalendar* calendar_ = nullptr;
};
