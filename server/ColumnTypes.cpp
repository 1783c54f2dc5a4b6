/*
 * Translates between declared SQL column types, stored values and the field values of the data
 * layer. ColumnFromDeclaredType turns a type's text into a column definition. ToStoredValue uses
 * such a definition to check and convert a value on its way in, throwing EDatabaseError when it
 * does not fit, while ToFieldValue converts on the way out and reports an unreadable date through
 * a flag instead. Dates are stored as text, so both directions rely on the same pair of functions,
 * ToDateText and FromDateText. SizeUndeclaredText completes result columns that have no length.
 */
#include "server/ColumnTypes.h"

#include "platform/rtl/Ansi.h"
#include "platform/rtl/DateTimes.h"
#include "platform/rtl/Exceptions.h"
#include "server/DateText.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace znmresce {

namespace {

// Takes a single number in parentheses: "VARCHAR(40)" gives 40. A type without one, or with two as
// in "(10,2)", gives 0.
int declaredLength(const QString& type)
{
    static const QRegularExpression length(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const QRegularExpressionMatch m = length.match(type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Never returns, so the callers go on knowing that the value passed their check.
[[noreturn]] void refuseValue(const QString& columnName, const QString& reason = {})
{
    const QString message = QStringLiteral("Valor no válido para la columna %1").arg(columnName);
    throw EDatabaseError(reason.isEmpty() ? message : message + QStringLiteral(": ") + reason);
}

QVariant storedInteger(const QVariant& value, const zdb::ColumnDef& column)
{
    const bool small = column.type == zdb::FieldType::SmallInt;
    const qint64 lowest = small ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int32_t>::min();
    const qint64 highest = small ? std::numeric_limits<int16_t>::max() : std::numeric_limits<int32_t>::max();
    bool ok = true;
    qint64 number = 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double real = value.toDouble();
        // The range is checked before rounding, since llround has no defined result for a value
        // that does not fit. Thus 32767.4 is refused for a SmallInt, although it would round to
        // 32767.
        ok = std::isfinite(real) && real >= double(lowest) && real <= double(highest);
        // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        number = ok ? qint64(std::llround(real)) : 0;
    } else {
        // Text that is not wholly an integer, such as "12a", clears ok and is refused below.
        number = value.toLongLong(&ok);
    }
    if (!ok || number < lowest || number > highest)
        refuseValue(column.name, QStringLiteral("se admiten enteros de %1 a %2").arg(lowest).arg(highest));
    return int(number);
}

QVariant storedReal(const QVariant& value, const QString& columnName)
{
    bool ok = true;
    const double number = value.toDouble(&ok);
    // Infinity and NaN convert without an error, so they need their own test.
    if (!ok || !std::isfinite(number))
        refuseValue(columnName, QStringLiteral("se admiten solo números finitos"));
    return number;
}

QVariant storedText(const QVariant& value, const zdb::ColumnDef& column)
{
    const QString text = value.toString();
    if (FirstCharacterOutsideAnsi(text))
        refuseValue(column.name, QStringLiteral("el texto admite solo los caracteres de la página de códigos "
                                                "Windows-1252"));
    // A size of 0 means no limit. Each character of the code page checked above is one UTF-16
    // unit, so size() counts characters here.
    if (column.size > 0 && text.size() > column.size)
        refuseValue(column.name, QStringLiteral("el texto admite a lo sumo %1 caracteres").arg(column.size));
    return text;
}

// Only a moment that reads back as itself is stored.
QVariant storedMoment(const QVariant& value, const QString& columnName)
{
    // A date without a time is taken at the start of its day; any other type is read as date text.
    const QDateTime moment = value.typeId() == QMetaType::QDateTime ? value.toDateTime()
                             : value.typeId() == QMetaType::QDate   ? value.toDate().startOfDay()
                                                                    : FromDateText(value.toString());
    if (!moment.isValid())
        refuseValue(columnName);
    // The text is parsed again and compared, so a moment with a part that the text cannot carry is
    // refused rather than stored changed.
    const QString text = ToDateText(moment);
    if (!IsDateTimeInRange(moment) || FromDateText(text) != moment)
        refuseValue(columnName, QStringLiteral("las fechas van del 0001-01-01 al 9999-12-31"));
    return text;
}

} // namespace

std::optional<zdb::ColumnDef> ColumnFromDeclaredType(const QString& name, const QString& declaredType)
{
    const QString type = declaredType.trimmed().toUpper();
    zdb::ColumnDef column;
    column.name = name;
    // Must come before the CHAR test, because "CHARACTER VARYING(20)" also starts with CHAR and
    // would otherwise become a fixed-length column.
    if (type.startsWith(QLatin1String("VARCHAR")) || type.startsWith(QLatin1String("CHARACTER VARYING"))) {
        column.type = zdb::FieldType::String;
        // Stays 0 when no length is declared, which storedText takes as unlimited and
        // SizeUndeclaredText as still to be sized.
        column.size = declaredLength(type);
    } else if (type.startsWith(QLatin1String("CHAR"))) {
        column.type = zdb::FieldType::String;
        // A CHAR without a length holds one character, as in standard SQL; CHAR(8) gives 8.
        column.size = qMax(1, declaredLength(type));
        column.fixedChar = true;
    } else if (type == QLatin1String("SMALLINT")) {
        column.type = zdb::FieldType::SmallInt;
    } else if (type == QLatin1String("INTEGER") || type == QLatin1String("INT")) {
        column.type = zdb::FieldType::Integer;
    } else if (type.startsWith(QLatin1String("DOUBLE")) || type == QLatin1String("FLOAT") ||
               type == QLatin1String("REAL")) {
        column.type = zdb::FieldType::Float;
    } else if (type.startsWith(QLatin1String("TIMESTAMP"))) {
        column.type = zdb::FieldType::DateTime;
    } else if (type == QLatin1String("BLOB") || type == QLatin1String("BYTEA")) {
        column.type = zdb::FieldType::Blob;
    } else {
        // The caller has to handle a type that is not recognised, for example NUMERIC(10,2).
        return std::nullopt;
    }
    return column;
}

// The flag is only ever set to true, never cleared, so one flag can gather the outcome of many
// values; the caller must start it at false. It may be null.
QVariant ToFieldValue(const QVariant& stored, zdb::FieldType type, const QString& /*columnName*/, bool* unreadable)
{
    if (!stored.isValid() || stored.isNull())
        return {};
    switch (type) {
    case zdb::FieldType::SmallInt:
    case zdb::FieldType::Integer:
        return stored.toInt();
    case zdb::FieldType::Float:
        return stored.toDouble();
    case zdb::FieldType::String:
        return stored.toString();
    case zdb::FieldType::DateTime: {
        const QDateTime value = stored.typeId() == QMetaType::QDateTime ? stored.toDateTime()
                                                                         : FromDateText(stored.toString());
        // Such a value reads as null, and the flag is what tells it from a real null.
        if (!IsDateTimeInRange(value)) {
            if (unreadable)
                *unreadable = true;
            return {};
        }
        return value;
    }
    case zdb::FieldType::Blob:
        return stored.toByteArray();
    }
    return {};
}

QVariant ToStoredValue(const QVariant& value, const zdb::ColumnDef& column)
{
    // Null passes for every column type before any check, so a ban on nulls has to be enforced
    // elsewhere.
    if (!value.isValid() || value.isNull())
        return {};
    switch (column.type) {
    case zdb::FieldType::SmallInt:
    case zdb::FieldType::Integer: return storedInteger(value, column);
    case zdb::FieldType::Float: return storedReal(value, column.name);
    case zdb::FieldType::String: return storedText(value, column);
    case zdb::FieldType::DateTime: return storedMoment(value, column.name);
    case zdb::FieldType::Blob: return value.toByteArray();
    }
    return {};
}

QVariant ToStoredValue(const QVariant& value, zdb::FieldType type, const QString& columnName)
{
    // Only the name, for error messages, and the type are filled in; the size keeps the default of
    // ColumnDef.
    zdb::ColumnDef column;
    column.name = columnName;
    column.type = type;
    return ToStoredValue(value, column);
}

// Gives each text column without a size the length of its longest value: "AB" and "ABCDE" give 5.
// Columns that have a size are left alone, so a second run changes nothing.
void SizeUndeclaredText(zdb::RowSet& result)
{
    for (int i = 0; i < result.columns.size(); ++i) {
        zdb::ColumnDef& column = result.columns[i];
        if (column.type != zdb::FieldType::String || column.size > 0)
            continue;
        // Starts at 1, so a column with no rows or only empty values still gets a usable size.
        qsizetype longest = 1;
        // Each row must hold a value for every column, since at(i) does not allow an index past
        // the end.
        for (const QVariantList& row : result.rows)
            longest = qMax(longest, row.at(i).toString().size());
        column.size = int(longest);
    }
}

} // namespace znmresce
