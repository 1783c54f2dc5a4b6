#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// White space, for the runtime's trimming and list parsing, is every character
// up to U+0020 (blank and control characters).
inline bool IsBlankChar(QChar c) { return c.unicode() <= 0x20; }

QString Trim(const QString& s);

// ASCII only: a-z change, every other character stays.
QString UpperCase(const QString& s);

// At most maxParts parts, the last one holding the rest of the text (separators
// included); maxParts <= 0 means no limit. An empty text gives no parts.
QStringList SplitString(const QString& text, const QString& separator, int maxParts = 0);

// A copy whose characters live in a heap block of its own. A text built
// from a literal (QStringLiteral) points into the constant data of the
// library that holds the literal; what outlives that library (the shared
// globals, the process-wide format settings) keeps copies made here.
QString OwnedCopy(const QString& s);

// Optional leading blanks, optional sign, then decimal digits or hexadecimal
// digits after "$", "0x" or "0X". Anything else, or a value outside int32,
// throws EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(const QString& s);
// The same rules; false instead of an exception.
bool TryStrToInt(const QString& s, int32_t& value);
QString IntToStr(int64_t value);
