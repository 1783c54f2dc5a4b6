/*
 * Builds and reads length-prefixed UTF-16 strings. Each string is one malloc block holding a
 * 32-bit byte count, the characters and a closing zero, while callers hold a pointer to the first
 * character. Length and release step back from that pointer to the count, so they accept only
 * pointers that the allocation functions here returned. The QString conversions use the same
 * allocator and length reader.
 */
#include "platform/rtl/WideStrings.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr size_t PrefixBytes = sizeof(uint32_t);

unsigned char* BlockOf(const char16_t* s)
{
    return reinterpret_cast<unsigned char*>(const_cast<char16_t*>(s)) - PrefixBytes;
}

uint32_t ByteLengthOf(const char16_t* s)
{
    uint32_t bytes = 0;
    std::memcpy(&bytes, BlockOf(s), sizeof bytes);
    return bytes;
}

size_t NullTerminatedLength(const char16_t* s)
{
    size_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

} // namespace

extern "C" BSTR SysAllocStringLen(const char16_t* s, uint32_t len)
{
    // Largest length whose whole block still has a size that fits in 32 bits: (4294967295 - 4 - 2)
    // / 2 = 2147483644 characters. Without the limit the byte count below could wrap.
    constexpr uint32_t maxLen = (std::numeric_limits<uint32_t>::max() - PrefixBytes - sizeof(char16_t)) / 2;
    if (len > maxLen)
        return nullptr;
    const uint32_t bytes = len * sizeof(char16_t);
    auto* block = static_cast<unsigned char*>(std::malloc(PrefixBytes + bytes + sizeof(char16_t)));
    if (!block)
        return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    auto* chars = reinterpret_cast<char16_t*>(block + PrefixBytes);
    if (s)
        std::memcpy(chars, s, bytes);
    else
        std::memset(chars, 0, bytes);
    chars[len] = 0;
    return chars;
}

extern "C" BSTR SysAllocString(const char16_t* s)
{
    if (!s)
        return nullptr;
    return SysAllocStringLen(s, static_cast<uint32_t>(NullTerminatedLength(s)));
}

extern "C" void SysFreeString(BSTR s)
{
    if (s)
        std::free(BlockOf(s));
}

extern "C" uint32_t SysStringLen(const char16_t* s)
{
    // The prefix counts bytes: "abc" stores 6 and gives 3.
    return s ? ByteLengthOf(s) / sizeof(char16_t) : 0;
}

QString BstrToQString(const char16_t* s)
{
    if (!s)
        return QString();
    return QString(reinterpret_cast<const QChar*>(s), static_cast<qsizetype>(SysStringLen(s)));
}

BSTR QStringToBstr(const QString& text)
{
    return SysAllocStringLen(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<uint32_t>(text.size()));
}

QString WideToQString(const char16_t* nullTerminated)
{
    if (!nullTerminated)
        return QString();
    return QString::fromUtf16(nullTerminated, static_cast<qsizetype>(NullTerminatedLength(nullTerminated)));
}
