/*
 * Checks how ParsearParametros splits a text into tokens at blanks, keeps a quoted stretch
 * together and trims it, and leaves the tokens in the global gSlParams. The same argument is input
 * and output: it comes back as the last token that begins with "and" in any case, or empty if
 * there is none. A table covers the short forms, and separate tests cover the renewal of the list
 * and very long texts.
 */
#include "module/ParsearParametros.h"
#include "platform/suite/frm/Ugnnorma.h"

#include <gtest/gtest.h>

namespace {

struct TokenCase {
    const char* name;
    QString text;
    QStringList tokens;
    QString chosen;
};

QString longText(qsizetype length = 32767)
{
    // "w0 w1 ... " padded, ending in an AND token.
    QString text;
    for (int i = 0; text.size() < length - 8; ++i)
        text += QStringLiteral("w%1 ").arg(i % 10);
    // The suffix has 8 characters, so the result has exactly the length asked for. With 32767, the
    // cut at 32759 falls after 10919 whole "wN " groups and the two characters of the next word,
    // so no word is split.
    text = text.left(length - 8) + QStringLiteral(" andLast");
    return text;
}

class TokeniserTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokeniserTable, SplitsAndChoosesTheLastAndToken)
{
    const TokenCase& c = GetParam();
    // A copy, because the call overwrites its argument with the chosen token.
    QString hpv = c.text;
    ParsearParametros(hpv);
    ASSERT_TRUE(gSlParams);
    EXPECT_EQ(gSlParams->ToQStringList(), c.tokens);
    EXPECT_EQ(hpv, c.chosen);
}

const QString tab = QStringLiteral("\t");

// A quote in the middle of a word only separates: ab"cd ef gives ab, cd and ef. A quote that opens
// a token and is never closed takes the rest of the text, so a "b c gives a and b c.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokeniserTable,
    ::testing::Values(
        TokenCase{"OneWord", "alpha", {"alpha"}, ""},
        TokenCase{"OneAndWord", "ANDx", {"ANDx"}, "ANDx"},
        TokenCase{"BlanksEverywhere", "   one    two   ", {"one", "two"}, ""},
        TokenCase{"QuotedKeepsInnerBlanks", "a \"  b c  \" d", {"a", "b c", "d"}, ""},
        TokenCase{"WordRightAfterClosingQuote", "\"x y\"z", {"x y", "z"}, ""},
        TokenCase{"EmptyQuotesThenWord", "\"\" w", {"", "w"}, ""},
        TokenCase{"QuotesAroundBlanks", "\"   \"", {""}, ""},
        TokenCase{"RepeatedTokensKept", "a a a", {"a", "a", "a"}, ""},
        TokenCase{"TabInsideWordStays", "a\tb c", {"a\tb", "c"}, ""},
        TokenCase{"TabNextToBlankTrimmed", "a\t b", {"a", "b"}, ""},
        TokenCase{"LastAndTokenWinsInItsCase", "AND x=1 and y=2", {"AND", "x=1", "and", "y=2"}, "and"},
        TokenCase{"AndesQualifies", "Andes", {"Andes"}, "Andes"},
        TokenCase{"QuotedAndTokenWhole", "x \"AND a = 1\"", {"x", "AND a = 1"}, "AND a = 1"},
        TokenCase{"ShortTokenDoesNotQualify", "an", {"an"}, ""},
        TokenCase{"AndNotAtStartDoesNotQualify", "xAND", {"xAND"}, ""},
        TokenCase{"QuoteInsidePlainToken", "ab\"cd ef", {"ab", "cd", "ef"}, ""},
        TokenCase{"UnclosedQuoteRunsToEnd", "a \"b c", {"a", "b c"}, ""}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

// The second list holds c alone, so tokens of an earlier call are not carried over.
TEST(Tokeniser, EveryCallMakesANewList)
{
    QString first = QStringLiteral("a b");
    ParsearParametros(first);
    const TStringList* before = gSlParams.get();
    QString second = QStringLiteral("c");
    ParsearParametros(second);
    EXPECT_NE(gSlParams.get(), before);
    EXPECT_EQ(gSlParams->ToQStringList(), QStringList{"c"});
}

TEST(Tokeniser, LongestTextSplitsLikeAShortOne)
{
    const QString text = longText();
    ASSERT_EQ(text.size(), 32767);
    QString hpv = text;
    ParsearParametros(hpv);
    EXPECT_EQ(hpv, QStringLiteral("andLast"));
    EXPECT_EQ(gSlParams->ToQStringList(), SplitExtraParameters(text));
    EXPECT_EQ(gSlParams->Strings(0), QStringLiteral("w0"));
}

TEST(Tokeniser, TextsBeyondTheRuntimeLimitSplitWhole)
{
    const QString text = longText(400000) + QStringLiteral(" \"AND z = 1");
    QString hpv = text;
    ParsearParametros(hpv);
    EXPECT_EQ(hpv, QStringLiteral("AND z = 1"));
    // Each padding word contains one w and the two AND tokens contain none, so counting that
    // letter gives the number of words.
    ASSERT_EQ(gSlParams->Count(), text.count(u'w') + 2) << "one token per word, then the two AND tokens";
    EXPECT_EQ(gSlParams->Strings(gSlParams->Count() - 2), QStringLiteral("andLast"));
}

} // namespace
