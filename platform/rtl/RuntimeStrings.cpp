/*
 * Allocates, counts and frees UTF-16 strings whose header lies directly in front of the
 * characters. NewUStr makes each block with one reference, and the other functions find the header
 * by stepping back from the text pointer. They therefore need a pointer to the first character,
 * never one into the middle.
 */
#include "platform/rtl/RuntimeStrings.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

UStrHeader* MutableHeaderOf(const char16_t* s)
{
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char16_t*>(s));
    return reinterpret_cast<UStrHeader*>(bytes - sizeof(UStrHeader));
}

std::atomic_ref<int32_t> RefCountOf(const char16_t* s)
{
    // The header field is a plain int32_t, so each access to the count goes through an atomic view
    // of it.
    return std::atomic_ref<int32_t>(MutableHeaderOf(s)->refCount);
}

const char16_t* NewUStr(const char16_t* chars, int32_t length)
{
    if (length <= 0)
        return nullptr;
    // Keeps header, text and terminating zero within the int32 range: the longest text, 1073741816
    // characters, takes 12 + 2147483632 + 2 bytes.
    constexpr size_t maxLength = (std::numeric_limits<int32_t>::max() - sizeof(UStrHeader)) / 2 - 1;
    if (static_cast<size_t>(length) > maxLength)
        throw std::bad_alloc();
    const size_t bytes = static_cast<size_t>(length) * sizeof(char16_t);
    void* block = std::malloc(sizeof(UStrHeader) + bytes + sizeof(char16_t));
    if (!block)
        throw std::bad_alloc();
    auto* header = static_cast<UStrHeader*>(block);
    *header = UStrHeader{UStrCodePageUtf16, sizeof(char16_t), 1, length};
    auto* text = reinterpret_cast<char16_t*>(header + 1);
    // Without source characters the text is filled with zeros, and the length still counts them.
    if (chars)
        std::memcpy(text, chars, bytes);
    else
        std::memset(text, 0, bytes);
    text[length] = 0;
    return text;
}

} // namespace

const char16_t* UStrFromQString(const QString& text)
{
    return NewUStr(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
}

void UStrAddRef(const char16_t* s)
{
    if (s && RefCountOf(s).load() >= 0)
        RefCountOf(s).fetch_add(1);
}

void UStrRelease(const char16_t* s)
{
    if (!s || RefCountOf(s).load() < 0)
        return;
    // fetch_sub returns the count before the subtraction, so 1 means this call dropped the last
    // reference.
    if (RefCountOf(s).fetch_sub(1) == 1)
        std::free(MutableHeaderOf(s));
}

int32_t UStrRefCount(const char16_t* s)
{
    return s ? RefCountOf(s).load() : 0;
}

int32_t UStrLength(const char16_t* s)
{
    return s ? MutableHeaderOf(s)->length : 0;
}

QString UStrToQString(const char16_t* s)
{
    if (!s)
        return QString();
    return QString(reinterpret_cast<const QChar*>(s), UStrLength(s));
}

extern "C" const char16_t* ZRtlUStrNew(const char16_t* chars, int32_t length)
{
    try {
        return NewUStr(chars, length);
    } catch (const std::bad_alloc&) {
        return nullptr; // a C caller cannot take an exception
    }
}

extern "C" void ZRtlUStrRelease(const char16_t* s)
{
    UStrRelease(s);
}
