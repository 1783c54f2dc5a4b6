#pragma once

// What every fuzz target shares: the input as text, split into a few parts.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QString Text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The text cut at line breaks into at most `parts` parts, the last one
// holding the rest.
inline QStringList Parts(const QString& text, int parts)
{
    QStringList out;
    qsizetype start = 0;
    while (out.size() + 1 < parts) {
        const qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            break;
        out.append(text.mid(start, end - start));
        start = end + 1;
    }
    out.append(text.mid(start));
    return out;
}

} // namespace fuzz
