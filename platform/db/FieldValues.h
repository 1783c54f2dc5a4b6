#pragma once

// Values as fields hold them: one stored form per field type (QString, int,
// double, QDateTime, QByteArray), NULL as an invalid QVariant.

#include "platform/protocol/Provider.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace zdb {

QMetaType::Type StoredType(FieldType type);

// True when `value` is already in the stored form of `type` (or NULL).
inline bool IsStoredForm(const QVariant& value, QMetaType::Type stored)
{
    const int id = value.typeId();
    return id == stored || id == QMetaType::UnknownType;
}

// Converts to the stored form of `type`. Empty or blank text and an invalid
// date-time are NULL for the non-text types. Throws EConvertError when the
// value does not convert or does not fit: a 16-bit integer outside its width,
// a NaN or infinite real, a date-time outside the runtime's range
// (platform/rtl/DateTimes.h).
QVariant ToFieldValue(const QVariant& value, FieldType type);

// Reading a stored value in another form; NULL gives "", 0, 0.0 or an invalid date.
QString ValueText(const QVariant& value);
int32_t ValueInteger(const QVariant& value);
double ValueFloat(const QVariant& value);
QDateTime ValueDateTime(const QVariant& value);

// A real typed as TryStrToFloat reads it (platform/rtl/RealText.h);
// EConvertError "'x' no es un número válido", also for NaN and infinities.
double TextToFloat(const QString& text);

// Orders two stored values of one type; NULL sorts first and equals NULL.
int CompareValues(const QVariant& a, const QVariant& b, bool caseInsensitive = false);

} // namespace zdb
