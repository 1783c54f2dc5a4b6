/*
 * Converts text to and from single bytes, using one table for bytes 0x80-0x9F and equal values
 * elsewhere. ToAnsi and FirstCharacterOutsideAnsi share ByteOf, so a character is reported exactly
 * when ToAnsi would replace it.
 */
#include "platform/rtl/Ansi.h"

#include <QList>
#include <array>

namespace {

// Code points of the bytes 0x80-0x9F; the five bytes the code page leaves
// undefined stand for the C1 control of the same value.
constexpr std::array<char16_t, 32> High1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

std::optional<char> ByteOf(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    // The index is the byte's offset from 0x80: U+2026 sits at 5 and gives 0x85. U+0080 is not in
    // the table, so it has no byte.
    for (size_t i = 0; i < High1252.size(); ++i)
        if (High1252[i] == codePoint)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

char ByteFor(char32_t codePoint) { return ByteOf(codePoint).value_or('?'); }

} // namespace

QByteArray ToAnsi(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // UCS-4 joins surrogate pairs, so an emoji becomes one '?', not two.
    for (char32_t codePoint : text.toUcs4())
        bytes.append(ByteFor(codePoint));
    return bytes;
}

QString FromAnsi(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes) {
        // Where char is signed, 0xE9 would be negative and miss the comparisons below.
        const auto byte = static_cast<unsigned char>(b);
        text.append(byte >= 0x80 && byte <= 0x9F ? QChar(High1252[byte - 0x80]) : QChar(byte));
    }
    return text;
}

std::optional<char32_t> FirstCharacterOutsideAnsi(const QString& text)
{
    for (char32_t codePoint : text.toUcs4())
        if (!ByteOf(codePoint))
            return codePoint;
    return std::nullopt;
}
