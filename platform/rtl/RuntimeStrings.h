#pragma once

#include "platform/rtl/Export.h"

#include <QString>
#include <cstdint>
#include <utility>

// The runtime's reference-counted UTF-16 string. The pointer designates the
// first character; in front of it lies a 12-byte header and a zero character
// follows the text. The empty string is nullptr.
struct UStrHeader {
    uint16_t codePage;  // always 1200 (UTF-16LE)
    uint16_t charSize;  // always 2
    int32_t refCount;   // negative: a constant in static storage, never freed
    int32_t length;     // in characters, the terminating zero not counted
};
static_assert(sizeof(UStrHeader) == 12);

constexpr uint16_t UStrCodePageUtf16 = 1200;

// A new string with one reference (the caller's); empty text gives nullptr.
const char16_t* UStrFromQString(const QString& text);
void UStrAddRef(const char16_t* s);  // nullptr and constants: nothing happens
void UStrRelease(const char16_t* s); // frees at zero; nullptr and constants: nothing happens
int32_t UStrRefCount(const char16_t* s); // 0 for nullptr
int32_t UStrLength(const char16_t* s);   // 0 for nullptr
QString UStrToQString(const char16_t* s);

// Holds one reference for its lifetime.
class UStrRef {
public:
    UStrRef() = default;
    explicit UStrRef(const char16_t* s) : s_(s) { UStrAddRef(s_); }
    // Takes over a reference the caller already owns (e.g. from UStrFromQString).
    static UStrRef Adopt(const char16_t* s) { UStrRef r; r.s_ = s; return r; }
    UStrRef(const UStrRef& other) : s_(other.s_) { UStrAddRef(s_); }
    UStrRef(UStrRef&& other) noexcept : s_(other.s_) { other.s_ = nullptr; }
    UStrRef& operator=(UStrRef other) noexcept { std::swap(s_, other.s_); return *this; }
    ~UStrRef() { UStrRelease(s_); }

    const char16_t* Get() const { return s_; }
    QString ToQString() const { return UStrToQString(s_); }

private:
    const char16_t* s_ = nullptr;
};

// A constant runtime string in static storage (reference count -1), as the
// compiler lays out string literals: `static UStrConstant<4> k(u"abcd");`
template <int N>
struct UStrConstant {
    UStrHeader header;
    char16_t chars[N + 1];
    constexpr explicit UStrConstant(const char16_t (&text)[N + 1])
        : header{UStrCodePageUtf16, 2, -1, N}, chars{}
    {
        for (int i = 0; i <= N; ++i)
            chars[i] = text[i];
    }
    const char16_t* Get() const { return chars; }
};
template <int M>
UStrConstant(const char16_t (&)[M]) -> UStrConstant<M - 1>;

extern "C" {
// For a host: a new runtime string of `length` characters copied from `chars`
// (one reference, owned by the caller); length 0 gives nullptr.
ZRTL_EXPORT const char16_t* ZRtlUStrNew(const char16_t* chars, int32_t length);
ZRTL_EXPORT void ZRtlUStrRelease(const char16_t* s);
}
