/*
 * Writes date-times by a letter pattern and reads them back. Formatting takes the pattern run by
 * run and re-enters itself for nested formats. Parsing takes from the short date format only the
 * order of the parts and the separator, then moves one scanner through the date and an optional
 * time. Both directions read the shared settings at the moment of the call, so a changed separator
 * affects both.
 */
#include "platform/rtl/FormatSettings.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

#include <QLocale>
#include <optional>

TFormatSettings& FormatSettings()
{
    static TFormatSettings settings;
    return settings;
}

namespace {

// Nested formats (ddddd, c, t, tt) expand at most this deep.
constexpr int MaxNesting = 2;

class DateTimeFormatter {
public:
    explicit DateTimeFormatter(const QDateTime& value) : date_(value.date()), time_(value.time()) {}

    QString Format(const QString& format, int nesting = 0)
    {
        QString out;
        // Stops formats that name themselves: if ShortDateFormat contains "ddddd", levels 0 to 2
        // expand and level 3 gives empty text.
        if (nesting > MaxNesting)
            return out;
        QChar lastLetter;
        qsizetype pos = 0;
        while (pos < format.size()) {
            const QChar c = format.at(pos);
            const QChar token = c.toUpper();
            // Quotes are tested before letters so that quoted letters are copied, not read as
            // specifiers.
            if (c == u'"' || c == u'\'') {
                out += QuotedText(format, pos);
                continue;
            }
            if (!IsAsciiLetter(c)) {
                out += Separator(c);
                ++pos;
                continue;
            }
            const int count = RunLength(format, pos, token);
            pos += count;
            // An "m" run whose previous letter run was hours means minutes; separators do not
            // reset lastLetter. So "hh:mm" at 14:05 gives 14:05, while in "dd/mm" it is the month.
            // Recording it as N makes a second "m" run the month again.
            const bool minutes = token == u'M' && lastLetter == u'H';
            lastLetter = minutes ? QChar(u'N') : token;
            out += minutes ? Minutes(count) : Specifier(token, count, format.mid(pos - count, count), nesting);
        }
        return out;
    }

private:
    static bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

    // `token` must be upper case; the run ignores case, so "dD" counts as 2.
    static int RunLength(const QString& format, qsizetype pos, QChar token)
    {
        int count = 0;
        while (pos + count < format.size() && format.at(pos + count).toUpper() == token)
            ++count;
        return count;
    }

    // Moves `pos` past the closing quote: for 'de' at 0 the quote closes at 3, the text is two
    // characters long and `pos` becomes 4. Without a closing quote the rest of the format is text.
    static QString QuotedText(const QString& format, qsizetype& pos)
    {
        const QChar quote = format.at(pos);
        const qsizetype close = format.indexOf(quote, pos + 1);
        const qsizetype end = close < 0 ? format.size() : close;
        QString text = format.mid(pos + 1, end - pos - 1);
        pos = close < 0 ? format.size() : close + 1;
        return text;
    }

    static QString Separator(QChar c)
    {
        if (c == u'/')
            return FormatSettings().DateSeparator;
        if (c == u':')
            return FormatSettings().TimeSeparator;
        return c;
    }

    // `digits` is a minimum width: 7 in two digits is 07, while 12 in one digit stays 12.
    static QString Number(int value, int digits) { return QStringLiteral("%1").arg(value, digits, 10, QChar(u'0')); }

    QString Minutes(int count) const { return Number(time_.minute(), count >= 2 ? 2 : 1); }

    QString Specifier(QChar token, int count, const QString& literal, int nesting)
    {
        // The C locale keeps day and month names in English whatever the user's locale.
        const QLocale c = QLocale::c();
        switch (token.unicode()) {
        case u'D':
            if (count <= 2)
                return Number(date_.day(), count);
            if (count == 3)
                return c.dayName(date_.dayOfWeek(), QLocale::ShortFormat);
            if (count == 4)
                return c.dayName(date_.dayOfWeek(), QLocale::LongFormat);
            return Format(FormatSettings().ShortDateFormat, nesting + 1);
        case u'M':
            if (count <= 2)
                return Number(date_.month(), count);
            return c.monthName(date_.month(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        case u'Y':
            // The year 2007 gives 07 for one or two letters and 2007 for three or more.
            return count <= 2 ? Number(date_.year() % 100, 2) : Number(date_.year(), 4);
        case u'H':
            return Number(time_.hour(), count >= 2 ? 2 : 1);
        case u'N':
            return Minutes(count);
        case u'S':
            return Number(time_.second(), count >= 2 ? 2 : 1);
        case u'Z':
            return Number(time_.msec(), count >= 3 ? 3 : 1);
        case u'T':
            return Format(FormatSettings().LongTimeFormat, nesting + 1);
        case u'C':
            return DateAndTime(nesting);
        default:
            return literal;
        }
    }

    QString DateAndTime(int nesting)
    {
        QString text = Format(FormatSettings().ShortDateFormat, nesting + 1);
        // Midnight is written as a date alone.
        if (time_ != QTime(0, 0))
            text += u' ' + Format(FormatSettings().LongTimeFormat, nesting + 1);
        return text;
    }

    QDate date_;
    QTime time_;
};

enum class DatePart { Day, Month, Year };

// The order of day, month and year in a short date format, and its separator.
struct DateLayout {
    QList<DatePart> order;
    QChar separator;
};

// "yyyy-mm-dd" gives year, month, day and '-'. A slash stands for the DateSeparator setting, just
// as it does when formatting.
DateLayout LayoutOf(const QString& shortDateFormat)
{
    DateLayout layout;
    for (QChar c : shortDateFormat) {
        const QChar u = c.toUpper();
        const std::optional<DatePart> part = u == u'D' ? std::optional(DatePart::Day)
                                            : u == u'M' ? std::optional(DatePart::Month)
                                            : u == u'Y' ? std::optional(DatePart::Year)
                                                        : std::nullopt;
        // Letters repeat within a run, so only the first of each kind sets the order.
        if (part && !layout.order.contains(*part))
            layout.order.append(*part);
        else if (!part && layout.separator.isNull() && !c.isSpace() && c != u'"' && c != u'\'')
            layout.separator = c == u'/' ? FormatSettings().DateSeparator : c;
    }
    // ScanDate reads exactly three entries, so a format lacking a part falls back to day, month,
    // year.
    if (layout.order.size() != 3)
        layout.order = {DatePart::Day, DatePart::Month, DatePart::Year};
    if (layout.separator.isNull())
        layout.separator = FormatSettings().DateSeparator;
    return layout;
}

// Reads text from left to right and keeps only a reference to it, so the string must outlive the
// scanner.
class DateScanner {
public:
    explicit DateScanner(const QString& text) : text_(text) {}

    void SkipBlanks()
    {
        while (pos_ < text_.size() && IsBlankChar(text_.at(pos_)))
            ++pos_;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    // A failed match consumes nothing but leading blanks, so the caller can go on to try something
    // else.
    bool Take(QChar c)
    {
        SkipBlanks();
        if (AtEnd() || text_.at(pos_) != c)
            return false;
        ++pos_;
        return true;
    }
    // Returns the digits' count in `digits`; std::nullopt when none.
    std::optional<int> Number(int& digits)
    {
        SkipBlanks();
        int value = 0;
        digits = 0;
        // Nine digits always fit an int; a tenth is left for the next step. The ASCII test is
        // needed because isDigit also accepts other scripts' digits, for which subtracting '0'
        // gives no digit value.
        while (!AtEnd() && text_.at(pos_).isDigit() && text_.at(pos_).unicode() < 0x80 && digits < 9) {
            value = value * 10 + (text_.at(pos_).unicode() - u'0');
            ++digits;
            ++pos_;
        }
        if (digits == 0)
            return std::nullopt;
        return value;
    }

private:
    const QString& text_;
    qsizetype pos_ = 0;
};

// Two-digit years fall within fifty years either side of the current year.
int FullYear(int year, int digits)
{
    // The digits typed decide, not the value: "0024" stays the year 24, while "24" is completed.
    if (digits > 2)
        return year;
    const int current = QDate::currentDate().year();
    // Starts in the current century, then shifts once if needed. In 2030 the window is 1980 to
    // 2079: 75 stays 2075, and 85 becomes 2085, then 1985. In 2060, 05 becomes 2105.
    int full = current / 100 * 100 + year;
    if (full < current - 50)
        full += 100;
    else if (full >= current + 50)
        full -= 100;
    return full;
}

std::optional<QDate> ScanDate(DateScanner& scanner, const DateLayout& layout)
{
    int day = 0, month = 0, year = 0, yearDigits = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && !scanner.Take(layout.separator))
            return std::nullopt;
        int digits = 0;
        const std::optional<int> n = scanner.Number(digits);
        if (!n)
            return std::nullopt;
        switch (layout.order.at(i)) {
        case DatePart::Day: day = *n; break;
        case DatePart::Month: month = *n; break;
        case DatePart::Year: year = *n; yearDigits = digits; break;
        }
    }
    // QDate refuses impossible combinations such as 31 April.
    const QDate date(FullYear(year, yearDigits), month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> ScanTime(DateScanner& scanner)
{
    int digits = 0;
    const std::optional<int> hour = scanner.Number(digits);
    // An hour alone is no time: "10" is refused, "10:30" accepted when the separator is ':'.
    if (!hour || !scanner.Take(FormatSettings().TimeSeparator))
        return std::nullopt;
    const std::optional<int> minute = scanner.Number(digits);
    if (!minute)
        return std::nullopt;
    int second = 0;
    // Seconds may be absent, but a separator once taken requires them, so "10:30:" fails.
    if (scanner.Take(FormatSettings().TimeSeparator)) {
        const std::optional<int> s = scanner.Number(digits);
        if (!s)
            return std::nullopt;
        second = *s;
    }
    const QTime time(*hour, *minute, second);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

QString FormatDateTime(const QString& format, const QDateTime& value)
{
    DateTimeFormatter formatter(value);
    return formatter.Format(format.isEmpty() ? QStringLiteral("c") : format);
}

QString DateToStr(const QDate& date)
{
    return FormatDateTime(FormatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
}

QString TimeToStr(const QTime& time)
{
    // The date only carries the time into a QDateTime; it shows only if LongTimeFormat has date
    // letters.
    return FormatDateTime(FormatSettings().LongTimeFormat, QDateTime(QDate(1899, 12, 30), time));
}

QString DateTimeToStr(const QDateTime& value)
{
    return FormatDateTime(QStringLiteral("c"), value);
}

// `value` is untouched when the text does not parse, but it is assigned before the last validity
// test, so use it only after true.
bool TryStrToDateTime(const QString& text, const QString& shortDateFormat, QDateTime& value)
{
    DateScanner scanner(text);
    const std::optional<QDate> date = ScanDate(scanner, LayoutOf(shortDateFormat));
    if (!date)
        return false;
    QTime time(0, 0);
    // Trailing blanks must go first, or they would be taken for the start of a time.
    scanner.SkipBlanks();
    if (!scanner.AtEnd()) {
        const std::optional<QTime> t = ScanTime(scanner);
        scanner.SkipBlanks();
        // Anything left after the time refuses the whole text.
        if (!t || !scanner.AtEnd())
            return false;
        time = *t;
    }
    // A year far beyond the calendar makes a valid date but no date-time.
    value = QDateTime(*date, time);
    return value.isValid();
}
