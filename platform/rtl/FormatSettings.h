#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

// The process-wide format settings the host and the module share.
struct TFormatSettings {
    QString ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QChar DecimalSeparator = u'.';
    // Null: numbers are typed without grouping.
    QChar ThousandSeparator;
};

// One instance per process: it lives in this shared library.
TFormatSettings& FormatSettings();

// Specifiers, letter case not significant: d dd, m mm (minutes right after
// h/hh), yy yyyy, h hh, n nn, s ss; "/" gives DateSeparator and ":" the time
// separator; text in double or single quotes is copied; other characters are
// copied as they are.
QString FormatDateTime(const QString& format, const QDateTime& value);
QString DateToStr(const QDate& date);              // ShortDateFormat
QString TimeToStr(const QTime& time);              // LongTimeFormat
QString DateTimeToStr(const QDateTime& value);     // date, and the time unless it is midnight

// Reads a typed date (optionally followed by a time h:n[:s]) laid out as
// shortDateFormat; false when the text is no such date.
bool TryStrToDateTime(const QString& text, const QString& shortDateFormat, QDateTime& value);
