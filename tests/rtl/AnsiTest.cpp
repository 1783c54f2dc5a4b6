#include "platform/rtl/Ansi.h"

#include <gtest/gtest.h>

namespace {

TEST(Ansi, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = FromAnsi(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToAnsi(text), all);
}

TEST(Ansi, HighControlRangeUsesTheCodePageTable)
{
    const QByteArray bytes("\x80\x8A\x8C\x91\x92\x93\x94\x96\x97\x99\x9F", 11);
    EXPECT_EQ(FromAnsi(bytes), QStringLiteral("€ŠŒ‘’“”–—™Ÿ"));
    EXPECT_EQ(FromAnsi(QByteArray("\x81\x8D\x8F\x90\x9D", 5)),
              QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D"));
}

TEST(Ansi, Latin1PartIsIdentical)
{
    EXPECT_EQ(ToAnsi(QStringLiteral("Cesantías año Ñ")), QByteArray("Cesant\xED" "as a\xF1o \xD1"));
    EXPECT_EQ(FromAnsi(QByteArray("N\xF3mina")), QStringLiteral("Nómina"));
}

TEST(Ansi, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // U+0080 and U+009E are C1 controls that 1252 does not map; U+0100, Greek, CJK and an emoji are missing too.
    EXPECT_EQ(ToAnsi(QString::fromUtf16(u"a\u0080b\u009Ec")), QByteArray("a?b?c"));
    EXPECT_EQ(ToAnsi(QStringLiteral("Āα中")), QByteArray("???"));
    EXPECT_EQ(ToAnsi(QStringLiteral("x😀y")), QByteArray("x?y")); // one per character, not per UTF-16 unit
    EXPECT_EQ(ToAnsi(QStringLiteral("€")), QByteArray("\x80"));
}

} // namespace
