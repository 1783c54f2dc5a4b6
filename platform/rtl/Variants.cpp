/*
 * Converts a variant to a requested Qt type by the runtime's rules and throws EVariantError when
 * the value has no form in that type. VarCast settles the untyped, same-type and null cases, then
 * picks a converter for the target. Values other than text reach the numeric targets through
 * NumberOf, where dates count as days and times as fractions of a day. Texts are first decoded by
 * TextOf. Reals written to or read from text follow the process-wide FormatSettings, so the same
 * cast can give another result after those change.
 */
#include "platform/rtl/Variants.h"

#include "platform/rtl/Ansi.h"
#include "platform/rtl/DateTimes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/StrUtils.h"

#include <QDateTime>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const QDate DateEpoch(1899, 12, 30);
constexpr double MsPerDay = 86400000.0;

// Ids of registered user types match none of the named types tested below, so such values end in
// CannotConvert unless the target is the same type or none.
QMetaType::Type TypeOf(const QVariant& value)
{
    if (!value.isValid())
        return QMetaType::UnknownType;
    return static_cast<QMetaType::Type>(value.metaType().id());
}

bool IsNullValue(const QVariant& value)
{
    // An invalid variant and one holding a null pointer count as the same null.
    return !value.isValid() || TypeOf(value) == QMetaType::Nullptr;
}

bool IsIntegerType(QMetaType::Type t)
{
    switch (t) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool IsFloatType(QMetaType::Type t)
{
    return t == QMetaType::Double || t == QMetaType::Float;
}

bool IsTextType(QMetaType::Type t)
{
    return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}

// The runtime's name of a variant type in its conversion messages ("String", "Integer", ...).
QString VarTypeName(QMetaType::Type type)
{
    switch (type) {
    case QMetaType::UnknownType: return QStringLiteral("Empty");
    case QMetaType::Nullptr: return QStringLiteral("Null");
    case QMetaType::Short: return QStringLiteral("Smallint");
    case QMetaType::Int: case QMetaType::Long: return QStringLiteral("Integer");
    case QMetaType::Float: return QStringLiteral("Single");
    case QMetaType::Double: return QStringLiteral("Double");
    case QMetaType::QDateTime: case QMetaType::QDate: case QMetaType::QTime: return QStringLiteral("Date");
    case QMetaType::QString: case QMetaType::QByteArray: case QMetaType::QChar: return QStringLiteral("String");
    case QMetaType::Bool: return QStringLiteral("Boolean");
    case QMetaType::Char: case QMetaType::SChar: return QStringLiteral("ShortInt");
    case QMetaType::UChar: return QStringLiteral("Byte");
    case QMetaType::UShort: return QStringLiteral("Word");
    case QMetaType::UInt: case QMetaType::ULong: return QStringLiteral("LongWord");
    case QMetaType::LongLong: return QStringLiteral("Int64");
    case QMetaType::ULongLong: return QStringLiteral("UInt64");
    default: return QString::fromLatin1(QMetaType(type).name());
    }
}

[[noreturn]] void CannotConvert(QMetaType::Type from, QMetaType::Type to)
{
    throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(VarTypeName(from), VarTypeName(to)));
}

std::optional<double> TextToDouble(const QString& text)
{
    const std::optional<double> d = TryStrToFloat(text);
    // TryStrToFloat also reads NaN and infinities; as variant numbers they are refused here, so
    // the callers get only finite values from text.
    if (!d || !std::isfinite(*d))
        return std::nullopt;
    return d;
}

// Byte arrays hold single-byte text of the runtime's code page.
QString TextOf(const QVariant& value)
{
    if (TypeOf(value) == QMetaType::QByteArray)
        return FromAnsi(value.toByteArray());
    return value.toString();
}

// The numeric value of anything but a text; std::nullopt when it has none.
std::optional<double> NumberOf(const QVariant& value, QMetaType::Type from)
{
    if (IsIntegerType(from) || IsFloatType(from))
        return value.toDouble();
    if (from == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0; // the runtime's true is -1
    if (from == QMetaType::QDateTime)
        return DateTimeToDays(value.toDateTime());
    if (from == QMetaType::QDate)
        return DateTimeToDays(QDateTime(value.toDate(), QTime(0, 0)));
    // The time becomes its share of a day: 06:00 is 21600000 / 86400000 = 0.25.
    if (from == QMetaType::QTime)
        return value.toTime().msecsSinceStartOfDay() / MsPerDay;
    return std::nullopt;
}

// Rounds half to even, as the runtime rounds a real to an integer.
std::optional<qint64> ToInteger(double d)
{
    // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
    // gives 4.
    const double r = std::nearbyint(d);
    // The bounds are -2^63 and 2^63 as doubles. The upper one is excluded because 2^63 itself does
    // not fit a qint64, and the cast below would be undefined for it. Written as a negated
    // condition, the test also refuses NaN, for which both comparisons are false.
    if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18))
        return std::nullopt;
    return static_cast<qint64>(r);
}

std::optional<qint64> IntegerOf(const QVariant& value, QMetaType::Type from)
{
    // The unsigned 64-bit types are left to the path through double, where ToInteger refuses
    // values from 2^63 up; toLongLong would turn them negative.
    if (IsIntegerType(from) && from != QMetaType::ULongLong && from != QMetaType::ULong)
        return value.toLongLong();
    if (IsTextType(from)) {
        // Three readings are tried from narrow to wide. TryStrToInt takes int32 values and the
        // hexadecimal forms, so "$1F" gives 31. toLongLong then reads larger decimals such as
        // 5000000000 exactly, without a detour through double. What is left is read as a real and
        // rounded, so "2.5" gives 2 when the decimal separator is a point.
        const QString text = Trim(TextOf(value));
        int32_t i = 0;
        if (TryStrToInt(text, i))
            return i;
        bool ok = false;
        const qint64 ll = text.toLongLong(&ok);
        if (ok)
            return ll;
        const std::optional<double> d = TextToDouble(text);
        return d ? ToInteger(*d) : std::nullopt;
    }
    const std::optional<double> d = NumberOf(value, from);
    return d ? ToInteger(*d) : std::nullopt;
}

template <typename T>
QVariant InRange(std::optional<qint64> n, QMetaType::Type from, QMetaType::Type to)
{
    // A missing number and one outside T end in the same error: for uint8_t, 255 passes and 256
    // throws. The limits are compared as qint64, so T must be a type whose whole range fits there;
    // unsigned 64-bit targets go through ToUnsigned64 for that reason.
    if (!n || *n < static_cast<qint64>(std::numeric_limits<T>::min())
        || *n > static_cast<qint64>(std::numeric_limits<T>::max()))
        CannotConvert(from, to);
    return QVariant::fromValue(static_cast<T>(*n));
}

QVariant ToUnsigned64(const QVariant& value, QMetaType::Type from)
{
    if (from == QMetaType::ULongLong || from == QMetaType::ULong)
        return QVariant::fromValue(value.toULongLong());
    bool ok = false;
    // Read directly as unsigned first, since IntegerOf stops at the qint64 maximum and would lose
    // texts such as "18446744073709551615". Hexadecimal and fractional texts fail here and fall
    // through to IntegerOf.
    const qulonglong u = IsTextType(from) ? Trim(TextOf(value)).toULongLong(&ok) : 0;
    if (ok)
        return QVariant::fromValue(u);
    const std::optional<qint64> n = IntegerOf(value, from);
    if (!n || *n < 0)
        CannotConvert(from, QMetaType::ULongLong);
    return QVariant::fromValue(static_cast<qulonglong>(*n));
}

QVariant ToDouble(const QVariant& value, QMetaType::Type from, QMetaType::Type to)
{
    // No Trim is needed for a text, because TryStrToFloat trims it.
    const std::optional<double> d = IsTextType(from) ? TextToDouble(TextOf(value)) : NumberOf(value, from);
    if (!d)
        CannotConvert(from, to);
    if (to == QMetaType::Float)
        return QVariant::fromValue(static_cast<float>(*d));
    return QVariant::fromValue(*d);
}

QVariant ToBool(const QVariant& value, QMetaType::Type from)
{
    if (IsTextType(from)) {
        // The two words are tried first, in any letter case; another text must be a number, and
        // any value but zero is true. "0.0" is thus false with a point as decimal separator, and
        // "yes" throws.
        const QString text = Trim(TextOf(value));
        if (text.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        const std::optional<double> d = TextToDouble(text);
        if (!d)
            CannotConvert(from, QMetaType::Bool);
        return *d != 0;
    }
    const std::optional<double> d = NumberOf(value, from);
    if (!d)
        CannotConvert(from, QMetaType::Bool);
    return *d != 0;
}

QVariant ToText(const QVariant& value, QMetaType::Type from)
{
    // Gives the words that ToBool reads back, not the -1 and 0 that NumberOf uses for booleans.
    if (from == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (IsFloatType(from))
        return FloatToStr(value.toDouble());
    if (from == QMetaType::QDateTime)
        return DateTimeToStr(value.toDateTime());
    if (from == QMetaType::QDate)
        return DateToStr(value.toDate());
    if (from == QMetaType::QTime)
        return TimeToStr(value.toTime());
    if (IsIntegerType(from) || IsTextType(from))
        return TextOf(value);
    CannotConvert(from, QMetaType::QString);
}

QVariant ToDate(const QVariant& value, QMetaType::Type from, QMetaType::Type to)
{
    std::optional<QDateTime> dt;
    // Each source is first brought to a full date and time: a date gets midnight, a time gets the
    // day DateEpoch, and integers, reals and booleans count as days. A type without a numeric
    // value leaves dt empty, which raises the error below.
    if (IsTextType(from))
        dt = TextToDateTime(TextOf(value));
    else if (from == QMetaType::QDateTime)
        dt = value.toDateTime();
    else if (from == QMetaType::QDate)
        dt = QDateTime(value.toDate(), QTime(0, 0));
    else if (from == QMetaType::QTime)
        dt = QDateTime(DateEpoch, value.toTime());
    else if (const std::optional<double> d = NumberOf(value, from))
        dt = TryDaysToDateTime(*d);
    // The range check covers all sources alike and runs before the value is cut down to a date or
    // a time.
    if (!dt || !IsDateTimeInRange(*dt))
        CannotConvert(from, to);
    if (to == QMetaType::QDate)
        return dt->date();
    if (to == QMetaType::QTime)
        return dt->time();
    return *dt;
}

} // namespace

QVariant VarCast(const QVariant& value, QMetaType::Type targetType)
{
    // No target type means no conversion. This must come before the null check, so that a null
    // value passes through instead of throwing.
    if (targetType == QMetaType::UnknownType)
        return value;
    // Invalid variants are relabelled as Nullptr, so a cast to Nullptr returns them unchanged and
    // other targets report the type as "Null".
    const QMetaType::Type from = IsNullValue(value) ? QMetaType::Nullptr : TypeOf(value);
    // A value already of the target type is returned as it is, without the range checks of the
    // converters.
    if (from == targetType)
        return value;
    if (from == QMetaType::Nullptr)
        CannotConvert(from, targetType);
    // Each integer target names the C++ type whose limits InRange applies; IntegerOf does the same
    // work for all of them.
    switch (targetType) {
    case QMetaType::Int: return InRange<int32_t>(IntegerOf(value, from), from, targetType);
    case QMetaType::Short: return InRange<int16_t>(IntegerOf(value, from), from, targetType);
    case QMetaType::Char: case QMetaType::SChar: return InRange<int8_t>(IntegerOf(value, from), from, targetType);
    case QMetaType::UChar: return InRange<uint8_t>(IntegerOf(value, from), from, targetType);
    case QMetaType::UShort: return InRange<uint16_t>(IntegerOf(value, from), from, targetType);
    case QMetaType::UInt: return InRange<uint32_t>(IntegerOf(value, from), from, targetType);
    case QMetaType::LongLong: return InRange<qint64>(IntegerOf(value, from), from, targetType);
    case QMetaType::ULongLong: return ToUnsigned64(value, from);
    case QMetaType::Double: case QMetaType::Float: return ToDouble(value, from, targetType);
    case QMetaType::Bool: return ToBool(value, from);
    case QMetaType::QString: return ToText(value, from);
    case QMetaType::QDateTime: case QMetaType::QDate: case QMetaType::QTime: return ToDate(value, from, targetType);
    // Targets without a case, such as QByteArray or QChar, throw here; they succeed only through
    // the same-type return above.
    default: CannotConvert(from, targetType);
    }
}
