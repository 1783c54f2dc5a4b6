#include "platform/db/FieldValues.h"

#include "platform/rtl/DateTimes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/StrUtils.h"

#include <QByteArray>
#include <cmath>
#include <limits>
#include <optional>

namespace zdb {

namespace {

bool IsBlank(const QString& text) { return Trim(text).isEmpty(); }

QString InvalidFloat(const QString& text) { return QStringLiteral("'%1' no es un número válido").arg(text); }

void CheckFinite(double value, const QString& shown)
{
    if (!std::isfinite(value))
        throw EConvertError(QStringLiteral("'%1' no es un número válido: se admiten solo números finitos").arg(shown));
}

// Takes 64 bits so the bounds test comes before narrowing: 40000 with the 16-bit limits -32768 to
// 32767 throws, though it would fit the int that is returned.
QVariant InWidth(qint64 value, qint64 lowest, qint64 highest, int bits)
{
    if (value < lowest || value > highest)
        throw EConvertError(QStringLiteral("El valor %1 no cabe en un entero de %2 bits (de %3 a %4)")
                                .arg(value).arg(bits).arg(lowest).arg(highest));
    return QVariant(static_cast<int>(value));
}

QString InvalidInteger(const QString& text) { return QStringLiteral("'%1' no es un número entero válido").arg(text); }

int32_t ToInt32(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::QString:
        // The caught error is replaced so that text and other sources share one wording.
        try {
            return StrToInt(value.toString());
        } catch (const EConvertError&) {
            throw EConvertError(InvalidInteger(value.toString()));
        }
    case QMetaType::Double:
    case QMetaType::Float: {
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The range is tested after
        // rounding, so 2147483647.4 passes and 2147483647.5 is refused. isfinite is needed because
        // NaN compares false with both bounds.
        const double d = std::round(value.toDouble());
        if (!std::isfinite(d) || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
            throw EConvertError(InvalidInteger(FloatToStr(value.toDouble())));
        return static_cast<int32_t>(d);
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        throw EConvertError(InvalidInteger(ValueText(value)));
    default:
        break;
    }
    bool ok = false;
    // Goes through 64 bits so that a large value is refused by the range test instead of being cut
    // to 32 bits.
    const qlonglong n = value.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        throw EConvertError(InvalidInteger(value.toString()));
    return static_cast<int32_t>(n);
}

double ToDouble(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        // TextToFloat does its own finite check, so this return skips nothing.
        return TextToFloat(value.toString());
    case QMetaType::QDateTime:
        return DateTimeToDays(value.toDateTime());
    case QMetaType::QDate:
        return DateTimeToDays(QDateTime(value.toDate(), QTime(0, 0)));
    default:
        break;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        throw EConvertError(InvalidFloat(value.toString()));
    CheckFinite(d, value.toString());
    return d;
}

QDateTime ToDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        CheckDateTimeInRange(moment, moment.toString(Qt::ISODateWithMs));
        return moment;
    }
    case QMetaType::QDate: {
        const QDateTime moment(value.toDate(), QTime(0, 0));
        CheckDateTimeInRange(moment, value.toDate().toString(Qt::ISODate));
        return moment;
    }
    case QMetaType::QString: {
        const std::optional<QDateTime> moment = TextToDateTime(value.toString());
        if (!moment)
            throw EConvertError(QStringLiteral("'%1' no es una fecha válida").arg(value.toString()));
        CheckDateTimeInRange(*moment, Trim(value.toString()));
        return *moment;
    }
    default:
        return DaysToDateTime(ToDouble(value));
    }
}

} // namespace

QMetaType::Type StoredType(FieldType type)
{
    switch (type) {
    case FieldType::String: return QMetaType::QString;
    case FieldType::SmallInt:
    case FieldType::Integer: return QMetaType::Int;
    case FieldType::Float: return QMetaType::Double;
    case FieldType::DateTime: return QMetaType::QDateTime;
    case FieldType::Blob: return QMetaType::QByteArray;
    }
    return QMetaType::QString;
}

QVariant ToFieldValue(const QVariant& value, FieldType type)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    // An invalid date-time counts as NULL, so it must be caught before the range check in
    // ToDateTime.
    if (type == FieldType::DateTime && value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid())
        return QVariant();
    // The right C++ type is enough for text, integers and blobs, but an int of 70000 is no
    // SmallInt, a double may be NaN and a date-time may be out of range, so those three go on to
    // the checks.
    if (value.typeId() == StoredType(type) && type != FieldType::SmallInt && type != FieldType::Float &&
        type != FieldType::DateTime)
        return value;
    if (type == FieldType::String)
        return ValueText(value);
    if (type == FieldType::Blob)
        return value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
    // Placed after the text and blob cases, where blank text is a real value.
    if (value.typeId() == QMetaType::QString && IsBlank(value.toString()))
        return QVariant();
    switch (type) {
    case FieldType::SmallInt:
        return InWidth(ToInt32(value), std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), 16);
    case FieldType::Integer: return QVariant(static_cast<int>(ToInt32(value)));
    case FieldType::Float: return QVariant(ToDouble(value));
    case FieldType::DateTime: return QVariant(ToDateTime(value));
    default: return value;
    }
}

QString ValueText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return QString();
    case QMetaType::QString: return value.toString();
    case QMetaType::Double:
    case QMetaType::Float: return FloatToStr(value.toDouble());
    case QMetaType::QDateTime: return DateTimeToStr(value.toDateTime());
    case QMetaType::QDate: return DateToStr(value.toDate());
    case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
    default: return value.toString();
    }
}

// Without the NULL test an invalid variant would fail the conversion in ToInt32 and throw.
int32_t ValueInteger(const QVariant& value) { return value.isNull() ? 0 : ToInt32(value); }

double ValueFloat(const QVariant& value) { return value.isNull() ? 0.0 : ToDouble(value); }

QDateTime ValueDateTime(const QVariant& value) { return value.isNull() ? QDateTime() : ToDateTime(value); }

double TextToFloat(const QString& text)
{
    const std::optional<double> d = TryStrToFloat(text);
    if (!d)
        throw EConvertError(InvalidFloat(text));
    CheckFinite(*d, Trim(text));
    return *d;
}

int CompareValues(const QVariant& a, const QVariant& b, bool caseInsensitive)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    // The result is a sign, not -1 or 1: QString::compare may return other magnitudes. Case
    // folding applies to this text pair alone.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return QString::compare(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()),
                                caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    // Left for a pair that Qt calls unordered; their texts decide.
    return QString::compare(ValueText(a), ValueText(b));
}

} // namespace zdb
