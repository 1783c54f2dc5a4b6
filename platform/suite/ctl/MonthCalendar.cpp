/*
 * Presents a QCalendarWidget as a control, reading and setting its selected day and passing its
 * activation signal on as an event.
 */
#include "platform/suite/ctl/MonthCalendar.h"

#include "platform/vcl/Application.h"

#include <QCalendarWidget>

TMonthCalendar::TMonthCalendar(TComponent* owner) : TControl(owner, new QCalendarWidget())
{
    Calendar()->setGridVisible(true);
    QObject::connect(Calendar(), &QCalendarWidget::activated, Calendar(), [this](QDate) {
        RunHandler([this] {
            // Tested at each activation, so the handler may be assigned or cleared after
            // construction.
            if (OnDblClick)
                OnDblClick(this);
        });
    });
}

QCalendarWidget* TMonthCalendar::Calendar() const
{
    return static_cast<QCalendarWidget*>(Widget());
}

QDate TMonthCalendar::Date() const
{
    return Calendar() ? Calendar()->selectedDate() : QDate();
}

void TMonthCalendar::SetDate(const QDate& date)
{
    // An invalid date leaves the present selection as it is.
    if (Calendar() && date.isValid())
        Calendar()->setSelectedDate(date);
}
