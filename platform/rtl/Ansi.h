#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Single-byte text in the Windows-1252 code page.
// Characters the code page lacks become '?'.
QByteArray ToAnsi(const QString& text);
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D, undefined in the code page, map to the same code points.
QString FromAnsi(const QByteArray& bytes);
// The first character of `text` that the code page cannot hold.
std::optional<char32_t> FirstCharacterOutsideAnsi(const QString& text);
