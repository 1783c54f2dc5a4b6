/*
 * Picks a formatter by the variant's stored type: the rtl functions format floating-point numbers,
 * dates and times, while integers and strings fall through to QVariant's own conversion.
 */
#include "platform/report/ReportValueText.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RealText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

QString ReportValueText(const QVariant& value)
{
    // A null variant can still carry a type; without this test a null double would go on and print
    // as 0.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(value.toDouble());
    case QMetaType::QDate:
        return DateToStr(value.toDate());
    case QMetaType::QTime:
        return TimeToStr(value.toTime());
    case QMetaType::QDateTime:
        return DateTimeToStr(value.toDateTime());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}
