#pragma once

// The one text form in which the server stores date-times:
// "yyyy-MM-dd HH:mm:ss.zzz", local time without a zone.

#include <QDateTime>
#include <QString>

namespace znmresce {

QString ToDateText(const QDateTime& value);
// Reads the stored form; also takes it without milliseconds or without the
// time. Answers an invalid QDateTime for any other text.
QDateTime FromDateText(const QString& text);

} // namespace znmresce
