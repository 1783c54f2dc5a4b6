#include "server/DateText.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringView>

namespace znmresce {

namespace {

const QString kStoredFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// Lengths of the accepted forms: "yyyy-MM-dd", then "[ T]HH:mm:ss", then ".zzz".
constexpr qsizetype kDateLength = 10;
constexpr qsizetype kSecondsLength = 19;
constexpr qsizetype kMillisLength = 23;

// The number written by `count` ASCII digits at `pos`, or -1 when any of them
// is something else.
int Digits(QStringView text, qsizetype pos, int count)
{
    int value = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

QDate ReadDate(QStringView text)
{
    if (text[4] != u'-' || text[7] != u'-')
        return {};
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return {};
    return QDate(year, month, day);
}

// `text` holds the part after the date: "[ T]HH:mm:ss" and maybe ".zzz".
QTime ReadTime(QStringView text)
{
    if ((text[0] != u' ' && text[0] != u'T') || text[3] != u':' || text[6] != u':')
        return {};
    const int hour = Digits(text, 1, 2);
    const int minute = Digits(text, 4, 2);
    const int second = Digits(text, 7, 2);
    int millis = 0;
    if (text.size() == kMillisLength - kDateLength) {
        if (text[9] != u'.')
            return {};
        millis = Digits(text, 10, 3);
    }
    if (hour < 0 || minute < 0 || second < 0 || millis < 0 || !QTime::isValid(hour, minute, second, millis))
        return {};
    return QTime(hour, minute, second, millis);
}

QDateTime ReadDateText(QStringView trimmed)
{
    const qsizetype length = trimmed.size();
    if (length != kDateLength && length != kSecondsLength && length != kMillisLength)
        return {};
    const QDate date = ReadDate(trimmed.first(kDateLength));
    if (!date.isValid())
        return {};
    // A day that begins inside a daylight-saving gap starts when the gap ends.
    if (length == kDateLength)
        return date.startOfDay(Qt::LocalTime);
    const QTime time = ReadTime(trimmed.sliced(kDateLength));
    if (!time.isValid())
        return {};
    QDateTime value(date, time, Qt::LocalTime);
    // A wall-clock time skipped by a daylight-saving change does not exist here.
    if (!value.isValid() || value.time() != time)
        return {};
    return value;
}

// Each local QDateTime built costs the C library a look at the system time
// zone, and stored rows repeat the same few moments. The texts read lately
// are kept for a second, so a change of the system time zone is still seen.
class RecentDateTexts {
public:
    const QDateTime* find(const QString& text)
    {
        if (!age_.isValid() || age_.hasExpired(kLifetimeMs) || moments_.size() >= kMaxEntries) {
            moments_.clear();
            age_.start();
        }
        const auto it = moments_.constFind(text);
        return it == moments_.constEnd() ? nullptr : &it.value();
    }
    void keep(const QString& text, const QDateTime& moment) { moments_.insert(text, moment); }

private:
    static constexpr qint64 kLifetimeMs = 1000;
    static constexpr qsizetype kMaxEntries = 4096;
    QHash<QString, QDateTime> moments_;
    QElapsedTimer age_;
};

} // namespace

QString ToDateText(const QDateTime& value)
{
    return value.toLocalTime().toString(kStoredFormat);
}

// Read by hand: the general string parser costs several local-time
// conversions per call, and this runs once per stored date of every row.
QDateTime FromDateText(const QString& text)
{
    thread_local RecentDateTexts recent;
    const QStringView trimmed = QStringView(text).trimmed();
    const QString key = trimmed.size() == text.size() ? text : trimmed.toString();
    if (const QDateTime* known = recent.find(key))
        return *known;
    const QDateTime moment = ReadDateText(trimmed);
    if (moment.isValid())
        recent.keep(key, moment);
    return moment;
}

} // namespace znmresce
