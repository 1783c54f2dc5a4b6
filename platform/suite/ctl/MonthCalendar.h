#pragma once

// A month calendar control on QCalendarWidget.

#include "platform/vcl/Control.h"

#include <QDate>

class QCalendarWidget;

class TMonthCalendar : public TControl {
public:
    explicit TMonthCalendar(TComponent* owner = nullptr);

    QDate Date() const;
    void SetDate(const QDate& date);

    // A double click (or Enter) on a day.
    TNotifyEvent OnDblClick;

private:
    QCalendarWidget* Calendar() const;
};
