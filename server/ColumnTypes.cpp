#include "server/ColumnTypes.h"

#include "platform/rtl/Exceptions.h"
#include "server/DateText.h"

#include <QRegularExpression>

namespace znmresce {

namespace {

int declaredLength(const QString& type)
{
    static const QRegularExpression length(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const QRegularExpressionMatch m = length.match(type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

[[noreturn]] void refuseValue(const QString& columnName)
{
    throw EDatabaseError(QStringLiteral("Valor no válido para la columna %1").arg(columnName));
}

} // namespace

std::optional<zdb::ColumnDef> ColumnFromDeclaredType(const QString& name, const QString& declaredType)
{
    const QString type = declaredType.trimmed().toUpper();
    zdb::ColumnDef column;
    column.name = name;
    if (type.startsWith(QLatin1String("VARCHAR")) || type.startsWith(QLatin1String("CHARACTER VARYING"))) {
        column.type = zdb::FieldType::String;
        column.size = declaredLength(type);
    } else if (type.startsWith(QLatin1String("CHAR"))) {
        column.type = zdb::FieldType::String;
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
        return std::nullopt;
    }
    return column;
}

QVariant ToFieldValue(const QVariant& stored, zdb::FieldType type, const QString& columnName)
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
        if (!value.isValid())
            throw EDatabaseError(QStringLiteral("Fecha no válida en la columna %1").arg(columnName));
        return value;
    }
    case zdb::FieldType::Blob:
        return stored.toByteArray();
    }
    return {};
}

QVariant ToStoredValue(const QVariant& value, zdb::FieldType type, const QString& columnName)
{
    if (!value.isValid() || value.isNull())
        return {};
    bool ok = true;
    switch (type) {
    case zdb::FieldType::SmallInt:
    case zdb::FieldType::Integer: {
        const int number = value.toInt(&ok);
        if (!ok)
            refuseValue(columnName);
        return number;
    }
    case zdb::FieldType::Float: {
        const double number = value.toDouble(&ok);
        if (!ok)
            refuseValue(columnName);
        return number;
    }
    case zdb::FieldType::String:
        return value.toString();
    case zdb::FieldType::DateTime: {
        const QDateTime moment = value.typeId() == QMetaType::QDateTime ? value.toDateTime()
                                 : value.typeId() == QMetaType::QDate
                                     ? value.toDate().startOfDay()
                                     : FromDateText(value.toString());
        if (!moment.isValid())
            refuseValue(columnName);
        return ToDateText(moment);
    }
    case zdb::FieldType::Blob:
        return value.toByteArray();
    }
    return {};
}

} // namespace znmresce
