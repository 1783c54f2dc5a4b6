/*
 * Checks the memory layout and the reference counting of the runtime's UTF-16 strings. A string is
 * a pointer to its characters, with a 12-byte header in front, and empty text is a null pointer.
 * The tests read that header directly, then follow the count through UStrAddRef, UStrRelease and
 * the owning UStrRef. Constants carry a count of -1, which those calls leave alone.
 */
#include "platform/rtl/RuntimeStrings.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

struct RawHeader {
    uint16_t codePage;
    uint16_t charSize;
    int32_t refCount;
    int32_t length;
};

// Reads the 12 bytes in front of the characters without the library's own accessors.
RawHeader RawHeaderOf(const char16_t* s)
{
    // The fields are copied one at a time from fixed offsets, so the result does not depend on how
    // the compiler lays out RawHeader. The pointer must not be null, since the bytes in front of
    // it are read.
    RawHeader h{};
    const auto* bytes = reinterpret_cast<const unsigned char*>(s) - 12;
    std::memcpy(&h.codePage, bytes, 2);
    std::memcpy(&h.charSize, bytes + 2, 2);
    std::memcpy(&h.refCount, bytes + 4, 4);
    std::memcpy(&h.length, bytes + 8, 4);
    return h;
}

TEST(RuntimeStrings, LayoutInFrontOfTheCharacters)
{
    const char16_t* s = UStrFromQString(QStringLiteral("Cesantías"));
    ASSERT_NE(s, nullptr);
    const RawHeader h = RawHeaderOf(s);
    EXPECT_EQ(h.codePage, 1200);
    EXPECT_EQ(h.charSize, 2);
    EXPECT_EQ(h.refCount, 1);
    // The length counts UTF-16 units without the terminator, so the last character is s[8] and the
    // zero is s[9].
    EXPECT_EQ(h.length, 9);
    EXPECT_EQ(s[7], u'a');
    EXPECT_EQ(s[9], u'\0');
    EXPECT_EQ(UStrToQString(s), QStringLiteral("Cesantías"));
    UStrRelease(s);
}

TEST(RuntimeStrings, EmptyTextIsNullptr)
{
    EXPECT_EQ(UStrFromQString(QString()), nullptr);
    EXPECT_EQ(ZRtlUStrNew(u"abc", 0), nullptr);
    EXPECT_EQ(UStrLength(nullptr), 0);
    EXPECT_EQ(UStrRefCount(nullptr), 0);
    EXPECT_TRUE(UStrToQString(nullptr).isEmpty());
    UStrAddRef(nullptr);
    UStrRelease(nullptr);
}

TEST(RuntimeStrings, ReferenceCounting)
{
    const char16_t* s = ZRtlUStrNew(u"12345", 3);
    EXPECT_EQ(UStrToQString(s), QStringLiteral("123"));
    EXPECT_EQ(UStrRefCount(s), 1);
    UStrAddRef(s);
    EXPECT_EQ(UStrRefCount(s), 2);
    {
        UStrRef holder(s);
        EXPECT_EQ(UStrRefCount(s), 3);
        UStrRef copy = holder;
        EXPECT_EQ(UStrRefCount(s), 4);
        // A move hands over the reference and empties the source, so the count stays at 4.
        UStrRef moved = std::move(copy);
        EXPECT_EQ(UStrRefCount(s), 4);
        EXPECT_EQ(copy.Get(), nullptr);
    }
    // Leaving the block releases holder and moved, while the emptied copy has nothing to release:
    // 4 goes down to 2.
    EXPECT_EQ(UStrRefCount(s), 2);
    UStrRelease(s);
    EXPECT_EQ(UStrRefCount(s), 1);
    ZRtlUStrRelease(s); // frees; ASan builds catch a leak or double free here
}

TEST(RuntimeStrings, AdoptTakesOverTheCallersReference)
{
    // Adopt does not raise the count, so the destructor of held gives up the one reference there
    // is. The plain constructor would make it 2 and leave 1 behind.
    UStrRef held = UStrRef::Adopt(UStrFromQString(QStringLiteral("x")));
    EXPECT_EQ(UStrRefCount(held.Get()), 1);
    EXPECT_EQ(held.ToQString(), QStringLiteral("x"));
}

TEST(RuntimeStrings, ConstantsAreNeverCountedOrFreed)
{
    static UStrConstant constant(u"ZNmResce");
    const char16_t* s = constant.Get();
    const RawHeader h = RawHeaderOf(s);
    EXPECT_EQ(h.codePage, 1200);
    EXPECT_EQ(h.charSize, 2);
    EXPECT_EQ(h.refCount, -1);
    EXPECT_EQ(h.length, 8);
    EXPECT_EQ(s[8], u'\0');
    UStrAddRef(s);
    UStrRelease(s);
    // One more release than there were references; a counted string would be freed here.
    UStrRelease(s);
    { UStrRef holder(s); }
    EXPECT_EQ(UStrRefCount(s), -1);
    EXPECT_EQ(UStrToQString(s), QStringLiteral("ZNmResce"));
}

} // namespace
