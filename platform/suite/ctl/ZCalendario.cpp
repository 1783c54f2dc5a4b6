/*
 * Presents a QCalendarWidget as a control, reading and setting its selected day and passing its
 * activation signal on as an event.
 */
#include "platform/suite/ctl/ZCalendario.h"

#include "platform/vcl/Application.h"

#include <QCalendarWidget>

TZCalendario::TZCalendario(TComponent* owner) : TControl(owner, new QCalendarWidget())
{
    Calendar()->setGridVisible(true);
    QObject::connect(Calendar(), &QCalendarWidget::activated, Calendar(), [this](QDate) {
        RunHandler([this] {
            // Tested at each activation, so a handler assigned after construction is still called.
            if (OnDblClick)
                OnDblClick(this);
        });
    });
}

QCalendarWidget* TZCalendario::Calendar() const
{
    return static_cast<QCalendarWidget*>(Widget());
}

QDate TZCalendario::Date() const
{
    return Calendar() ? Calendar()->selectedDate() : QDate();
}

void TZCalendario::SetDate(const QDate& date)
{
    // An invalid date is ignored and the present selection stays.
    if (Calendar() && date.isValid())
        Calendar()->setSelectedDate(date);
}
