#include "platform/rtl/DateTimes.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"

#include <QLocale>
#include <cmath>

namespace {

const QDate kDateEpoch(1899, 12, 30);
const QDate kFirstDate(1, 1, 1);
const QDate kLastDate(9999, 12, 31);
constexpr qint64 kMsPerDay = 86400000;

// The day counts of the first and of the day after the last date.
const double kFirstDay = static_cast<double>(kDateEpoch.daysTo(kFirstDate));
const double kEndDay = static_cast<double>(kDateEpoch.daysTo(kLastDate) + 1);

// The Spanish refusal for a date outside the range, naming `shown`.
QString DateOutOfRangeMessage(const QString& shown)
{
    return QStringLiteral("'%1' no es una fecha admitida: las fechas van del %2 al %3")
        .arg(shown, DateToStr(kFirstDate), DateToStr(kLastDate));
}

} // namespace

bool IsDateTimeInRange(const QDateTime& value)
{
    return value.isValid() && value.date() >= kFirstDate && value.date() <= kLastDate;
}

void CheckDateTimeInRange(const QDateTime& value, const QString& shown)
{
    if (!IsDateTimeInRange(value))
        throw EConvertError(DateOutOfRangeMessage(shown));
}

std::optional<QDateTime> TryDaysToDateTime(double days)
{
    if (!std::isfinite(days))
        return std::nullopt;
    const double whole = std::trunc(days);
    // Negative counts reach back to the first date's midnight plus its time of day.
    if (whole < kFirstDay || whole >= kEndDay)
        return std::nullopt;
    qint64 ms = std::llround(std::fabs(days - whole) * kMsPerDay);
    qint64 day = static_cast<qint64>(whole);
    // A time that rounds to a full day is the next day's midnight.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++day;
    }
    const QDateTime value(kDateEpoch.addDays(day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
    if (!IsDateTimeInRange(value))
        return std::nullopt;
    return value;
}

QDateTime DaysToDateTime(double days)
{
    const std::optional<QDateTime> value = TryDaysToDateTime(days);
    if (!value)
        throw EConvertError(DateOutOfRangeMessage(QLocale::c().toString(days, 'g', 15)));
    return *value;
}

double DateTimeToDays(const QDateTime& value)
{
    const qint64 days = kDateEpoch.daysTo(value.date());
    const double fraction = static_cast<double>(value.time().msecsSinceStartOfDay()) / kMsPerDay;
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

std::optional<QDateTime> TextToDateTime(const QString& text)
{
    const QString trimmed = Trim(text);
    QDateTime value;
    if (TryStrToDateTime(trimmed, FormatSettings().ShortDateFormat, value))
        return value;
    value = QDateTime::fromString(trimmed, Qt::ISODate);
    if (value.isValid())
        return value;
    const QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    return std::nullopt;
}
