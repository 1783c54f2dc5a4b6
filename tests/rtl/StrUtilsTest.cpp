/*
 * Checks the string helpers: trimming, upper-casing, splitting, and conversion between integers
 * and text. Splitting and StrToInt run from case tables, with separate suites for texts that
 * convert and texts that must throw EConvertError. The error suite also compares the message,
 * which has to repeat the input exactly.
 */
#include "platform/rtl/StrUtils.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(Trim, RemovesEveryCharacterUpToBlank)
{
    // The zero character is added as a QChar because a zero inside a C string literal would end
    // the text there.
    const QString text = QString(QChar(0)) + "\t\r\n x y \x1f\x01";
    EXPECT_EQ(Trim(text), QStringLiteral("x y"));
    EXPECT_EQ(Trim(" \t "), QString());
    // A no-break space is above U+0020 and stays.
    EXPECT_EQ(Trim(QStringLiteral("\u00A0a\u00A0")), QStringLiteral("\u00A0a\u00A0"));
}

TEST(CaseMapping, OnlyAsciiLettersChange)
{
    // The mapping knows nothing of SQL, so the quoted 'z' changes as well, while ñ and é keep
    // their case.
    EXPECT_EQ(UpperCase(QStringLiteral("select año, ñ, é FROM x where a_b = 'z'")),
              QStringLiteral("SELECT AñO, ñ, é FROM X WHERE A_B = 'Z'"));
}

// Another test source declares a different SplitCase; the unnamed namespaces keep the two types
// apart at link time.
struct SplitCase {
    QString text;
    QString separator;
    int maxParts;
    QStringList parts;
};

class SplitStringTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitStringTest, HonoursTheLimit)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(SplitString(c.text, c.separator, c.maxParts), c.parts) << c.text.toStdString();
}

// A limit of 0 means no limit. Otherwise the last part keeps the rest unsplit, so "a;b;c" with 2
// gives "a" and "b;c". Empty parts are kept, yet an empty text gives no parts at all rather than
// one empty part.
INSTANTIATE_TEST_SUITE_P(Cases, SplitStringTest, ::testing::Values(
    SplitCase{"", ";", 2, {}},
    SplitCase{"a;b;c", ";", 0, {"a", "b", "c"}},
    SplitCase{"a;b;c", ";", 2, {"a", "b;c"}},
    SplitCase{"a;b;c", ";", 1, {"a;b;c"}},
    SplitCase{"a;b;c", ";", 5, {"a", "b", "c"}},
    SplitCase{"1.0;15/03/2024", ";", 2, {"1.0", "15/03/2024"}},
    SplitCase{";x;", ";", 0, {"", "x", ""}},
    SplitCase{"a::b::c", "::", 2, {"a", "b::c"}},
    SplitCase{"abc", ";", 2, {"abc"}}));

struct IntCase {
    QString text;
    int32_t value;
};

class StrToIntValid : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntValid, Converts)
{
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value) << GetParam().text.toStdString();
}

// The sign comes before the hex prefix, so "-$10" is -16, and the lowest 32-bit value can be
// written in hex only with a minus.
INSTANTIATE_TEST_SUITE_P(Cases, StrToIntValid, ::testing::Values(
    IntCase{"0", 0},
    IntCase{"42", 42},
    IntCase{"  42", 42},
    IntCase{"+7", 7},
    IntCase{"-7", -7},
    IntCase{"007", 7},
    IntCase{"2147483647", 2147483647},
    IntCase{"-2147483648", INT32_MIN},
    IntCase{"$FF", 255},
    IntCase{"$ff", 255},
    IntCase{"0x1A", 26},
    IntCase{"0X1a", 26},
    IntCase{"-$10", -16},
    IntCase{"-0x80000000", INT32_MIN},
    IntCase{"$7FFFFFFF", 2147483647}));

class StrToIntInvalid : public ::testing::TestWithParam<QString> {};

TEST_P(StrToIntInvalid, ThrowsWithTheTextQuoted)
{
    const QString text = GetParam();
    try {
        StrToInt(text);
        // Reached when StrToInt returns normally; without it a text that converts would pass
        // unnoticed.
        FAIL() << "no error for '" << text.toStdString() << "'";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
    }
}

// Leading blanks are accepted but a leading tab or a trailing blank is not. "$80000000" is refused
// as too large instead of wrapping to a negative number, and digits outside ASCII do not count as
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, StrToIntInvalid, ::testing::Values(
    "", " ", "abc", "12a", "42 ", "4 2", "+", "-", "- 5", "1.5", "1e3", "$", "0x", "$G1", "0x 1",
    "2147483648", "-2147483649", "99999999999999999999", "$80000000", "$FFFFFFFF", "\t5", "١٢"));

TEST(IntToStr, FormatsSigned64)
{
    EXPECT_EQ(IntToStr(0), QStringLiteral("0"));
    EXPECT_EQ(IntToStr(-15), QStringLiteral("-15"));
    EXPECT_EQ(IntToStr(INT64_MAX), QStringLiteral("9223372036854775807"));
}

} // namespace
