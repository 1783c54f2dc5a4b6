/*
 * Holds the basic text helpers of the runtime: trimming, ASCII upper case, splitting, and
 * conversion between text and integers. TryStrToInt does the parsing, with ReadBase choosing
 * decimal or hexadecimal and DigitValue checking each character against that base. StrToInt adds
 * only the exception.
 */
#include "platform/rtl/StrUtils.h"

#include "platform/rtl/Exceptions.h"

#include <limits>

namespace {

int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'f')
        v = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    // Letters are worth 10 to 15, so in base 10 this test refuses them.
    return v < base ? v : -1;
}

// Reads the base prefix at `pos` ("$", "0x", "0X") and advances past it.
int ReadBase(const QString& s, qsizetype& pos)
{
    if (pos < s.size() && s.at(pos) == u'$') {
        ++pos;
        return 16;
    }
    if (pos + 1 < s.size() && s.at(pos) == u'0' && (s.at(pos + 1) == u'x' || s.at(pos + 1) == u'X')) {
        pos += 2;
        return 16;
    }
    return 10;
}

} // namespace

QString OwnedCopy(const QString& s)
{
    if (s.isNull())
        return QString();
    // Building from pointer and length copies the characters, whereas a plain QString copy would
    // go on sharing the source's data.
    return QString(s.constData(), s.size());
}

QString Trim(const QString& s)
{
    qsizetype start = 0;
    qsizetype end = s.size();
    while (start < end && IsBlankChar(s.at(start)))
        ++start;
    while (end > start && IsBlankChar(s.at(end - 1)))
        --end;
    return s.mid(start, end - start);
}

QString UpperCase(const QString& s)
{
    QString result = s;
    for (QChar& c : result)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return result;
}

QStringList SplitString(const QString& text, const QString& separator, int maxParts)
{
    QStringList parts;
    if (text.isEmpty())
        return parts;
    if (separator.isEmpty()) {
        parts.append(text);
        return parts;
    }
    qsizetype start = 0;
    // Stops while one part is still free for the rest: "a,b,c" split at "," with maxParts 2 gives
    // "a" and "b,c". A separator at the very end gives an empty last part.
    while (maxParts <= 0 || parts.size() < maxParts - 1) {
        const qsizetype found = text.indexOf(separator, start);
        if (found < 0)
            break;
        parts.append(text.mid(start, found - start));
        start = found + separator.size();
    }
    parts.append(text.mid(start));
    return parts;
}

bool TryStrToInt(const QString& s, int32_t& value)
{
    qsizetype pos = 0;
    while (pos < s.size() && s.at(pos) == u' ')
        ++pos;
    bool negative = false;
    if (pos < s.size() && (s.at(pos) == u'+' || s.at(pos) == u'-')) {
        negative = s.at(pos) == u'-';
        ++pos;
    }
    const int base = ReadBase(s, pos);
    // A sign or prefix with no digits after it, such as "-" or "$", is no number.
    if (pos == s.size())
        return false;
    // One above the int32 maximum, so that -2147483648 can be read. Checking after each digit also
    // keeps the 64-bit product from overflowing on long input.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    for (; pos < s.size(); ++pos) {
        const int digit = DigitValue(s.at(pos), base);
        if (digit < 0)
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return false;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    // Refuses 2147483648 without a minus sign, which the loop lets through; "$80000000" fails here
    // as well. On failure value stays untouched.
    if (signedValue > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

int32_t StrToInt(const QString& s)
{
    int32_t value = 0;
    if (!TryStrToInt(s, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return value;
}

QString IntToStr(int64_t value)
{
    return QString::number(value);
}
