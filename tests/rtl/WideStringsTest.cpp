/*
 * Checks the length-prefixed BSTR strings and their conversion to and from QString. A BSTR points
 * at its characters, with a 32-bit byte count in front and a zero after them. The tests compare
 * that stored count with the results of the library calls, and free what they allocate with
 * SysFreeString.
 */
#include "platform/rtl/WideStrings.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

uint32_t StoredByteLength(const char16_t* s)
{
    // Needs a non-null BSTR, as it reads the four bytes in front of the pointer.
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(s) - sizeof bytes, sizeof bytes);
    return bytes;
}

TEST(WideStrings, LayoutHasByteLengthPrefixAndTerminator)
{
    const char16_t text[] = u"Año\0x"; // an embedded zero is kept by the stored length
    BSTR s = SysAllocStringLen(text, 5);
    ASSERT_NE(s, nullptr);
    // Five units of two bytes each; the terminator is not counted.
    EXPECT_EQ(StoredByteLength(s), 10u);
    EXPECT_EQ(SysStringLen(s), 5u);
    EXPECT_EQ(s[0], u'A');
    EXPECT_EQ(s[1], u'ñ');
    EXPECT_EQ(s[3], u'\0');
    EXPECT_EQ(s[4], u'x');
    EXPECT_EQ(s[5], u'\0');
    // The explicit 5 keeps fromUtf16 from stopping at the embedded zero.
    EXPECT_EQ(BstrToQString(s), QString::fromUtf16(text, 5));
    SysFreeString(s);
}

TEST(WideStrings, SysAllocStringStopsAtZero)
{
    BSTR s = SysAllocString(u"Nómina");
    EXPECT_EQ(SysStringLen(s), 6u);
    EXPECT_EQ(StoredByteLength(s), 12u);
    EXPECT_EQ(BstrToQString(s), QStringLiteral("Nómina"));
    SysFreeString(s);
}

TEST(WideStrings, NullPointersAreHarmless)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    SysFreeString(nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_TRUE(BstrToQString(nullptr).isEmpty());
    EXPECT_TRUE(WideToQString(nullptr).isEmpty());
}

TEST(WideStrings, EmptyAllocationIsAValidZeroLengthString)
{
    BSTR s = SysAllocStringLen(u"", 0);
    // Unlike a null BSTR, this one owns memory and has to be freed.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(StoredByteLength(s), 0u);
    EXPECT_EQ(s[0], u'\0');
    SysFreeString(s);
}

TEST(WideStrings, QStringRoundTrips)
{
    const QString text = QStringLiteral("Reserva de Cesantías €");
    BSTR s = QStringToBstr(text);
    EXPECT_EQ(SysStringLen(s), static_cast<uint32_t>(text.size()));
    EXPECT_EQ(BstrToQString(s), text);
    SysFreeString(s);

    const std::u16string wide = text.toStdU16String();
    EXPECT_EQ(wide.size(), static_cast<size_t>(text.size()));
    EXPECT_EQ(wide.c_str()[wide.size()], u'\0');
    // WideToQString gets no length and depends on the terminating zero checked above.
    EXPECT_EQ(WideToQString(wide.c_str()), text);
}

} // namespace
