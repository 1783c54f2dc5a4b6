#pragma once

#include "platform/rtl/Export.h"

#include <QString>
#include <cstdint>
#include <string>

// COM wide strings: the pointer designates the first UTF-16 character; the
// 32-bit length in BYTES sits just before it and a zero character follows the
// text. Allocation and release go through these functions only.
using BSTR = char16_t*;

extern "C" {
ZRTL_EXPORT BSTR SysAllocStringLen(const char16_t* s, uint32_t len); // s may be nullptr: zero-filled text
ZRTL_EXPORT BSTR SysAllocString(const char16_t* s);                  // nullptr gives nullptr
ZRTL_EXPORT void SysFreeString(BSTR s);                               // nullptr: nothing happens
ZRTL_EXPORT uint32_t SysStringLen(const char16_t* s);                 // in characters; 0 for nullptr
}

// By the stored length, so embedded zeros survive; nullptr gives an empty text.
QString BstrToQString(const char16_t* s);
// A new COM string the caller owns (free with SysFreeString).
BSTR QStringToBstr(const QString& text);

// Null-terminated wide strings.
QString WideToQString(const char16_t* nullTerminated);
