#pragma once

// The runtime's date-times: moments from 01/01/0001 00:00:00.000 to
// 31/12/9999 23:59:59.999, also written as a count of days from 30/12/1899.
// In a day count the fraction is the time of day whatever the sign, so -1.25
// is 29/12/1899 06:00.

#include <QDateTime>
#include <QString>
#include <optional>

bool IsDateTimeInRange(const QDateTime& value);
// Throws EConvertError naming `shown` (the value as the user gave it) when
// `value` is invalid or outside the range.
void CheckDateTimeInRange(const QDateTime& value, const QString& shown);

// std::nullopt for NaN, infinities and counts outside the range.
std::optional<QDateTime> TryDaysToDateTime(double days);
// Throws EConvertError where TryDaysToDateTime answers nothing.
QDateTime DaysToDateTime(double days);
double DateTimeToDays(const QDateTime& value);

// Text laid out as the short date format (optionally with a time), else ISO
// 8601; no range check. std::nullopt when it is no date.
std::optional<QDateTime> TextToDateTime(const QString& text);
