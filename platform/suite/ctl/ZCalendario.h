#pragma once

// A month calendar control on QCalendarWidget.

#include "platform/vcl/Control.h"

#include <QDate>

class QCalendarWidget;

class TZCalendario : public TControl {
public:
    explicit TZCalendario(TComponent* owner = nullptr);

    QDate Date() const;
    void SetDate(const QDate& date);

    // A double click (or Enter) on a day.
    TNotifyEvent OnDblClick;

private:
    QCalendarWidget* Calendar() const;
};
