/*
 * Checks the string list: its comma-separated form, its line-based text form, the basic edits and
 * the change notification. Reading and writing comma text have separate tables, because the reader
 * accepts more spellings than the writer produces. The writing test also feeds its output back
 * through the reader, which ties the two together. The remaining tests make a series of edits on
 * one list, so each expectation depends on the steps before it.
 */
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

namespace {

struct CommaReadCase {
    const char* name;
    QString text;
    QStringList items;
};

class CommaTextRead : public ::testing::TestWithParam<CommaReadCase> {};

TEST_P(CommaTextRead, SplitsAsTheRuntimeDoes)
{
    TStringList list;
    list.SetCommaText(GetParam().text);
    EXPECT_EQ(list.ToQStringList(), GetParam().items) << GetParam().name;
}

// White space separates items just as a comma does, but blanks around a comma belong to that
// comma, so "a , b" has two items and no empty one. Each comma does count: "a,b," ends in an empty
// item and ",," gives three. A quote groups text only at the start of an item, two quotes inside
// it stand for one, and text straight after the closing quote begins a new item.
INSTANTIATE_TEST_SUITE_P(Cases, CommaTextRead, ::testing::Values(
    CommaReadCase{"empty", "", {}},
    CommaReadCase{"only white space", " \t\r\n ", {}},
    CommaReadCase{"plain", "a,b,c", {"a", "b", "c"}},
    CommaReadCase{"leading white space skipped", "  \t a,b", {"a", "b"}},
    CommaReadCase{"blank separates", "a b\tc", {"a", "b", "c"}},
    CommaReadCase{"line breaks separate", "a\r\nb\nc", {"a", "b", "c"}},
    CommaReadCase{"white space around comma", "a , b ,\tc", {"a", "b", "c"}},
    CommaReadCase{"empty item between commas", "a,,b", {"a", "", "b"}},
    CommaReadCase{"leading comma", ",a", {"", "a"}},
    CommaReadCase{"trailing comma", "a,b,", {"a", "b", ""}},
    CommaReadCase{"trailing comma then blanks", "a, ", {"a", ""}},
    CommaReadCase{"quoted with comma and blanks", "\"a, b\",c", {"a, b", "c"}},
    CommaReadCase{"doubled quote", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
    CommaReadCase{"empty quotes", "\"\",x", {"", "x"}},
    CommaReadCase{"unclosed quote takes the rest", "\"a, b", {"a, b"}},
    CommaReadCase{"text right after closing quote", "\"ab\"cd", {"ab", "cd"}},
    CommaReadCase{"quote inside plain item kept", "ab\"cd", {"ab\"cd"}},
    CommaReadCase{"only commas", ",,", {"", "", ""}},
    CommaReadCase{"blank then comma", "  a b,c", {"a", "b", "c"}},
    CommaReadCase{"quoted path with blank", "\"C:\\Program Files\\x.exe\",y", {"C:\\Program Files\\x.exe", "y"}},
    CommaReadCase{"program codes", "\"ZNmContr\", \"ZNmMreti\", \"ZBiEmple\"", {"ZNmContr", "ZNmMreti", "ZBiEmple"}},
    CommaReadCase{"server paths", "\"C:\\Zelvar\\Ruxo\\nm\", \"C:\\Zelvar\\Ruxo\\nm\\contratos\", \"D:\\x y\"",
                  {"C:\\Zelvar\\Ruxo\\nm", "C:\\Zelvar\\Ruxo\\nm\\contratos", "D:\\x y"}}));

struct CommaWriteCase {
    QStringList items;
    QString text;
};

class CommaTextWrite : public ::testing::TestWithParam<CommaWriteCase> {};

TEST_P(CommaTextWrite, QuotesWhatNeedsIt)
{
    const TStringList list(GetParam().items);
    EXPECT_EQ(list.CommaText(), GetParam().text);
    // Reading the text back proves that the quoting loses nothing, whatever the exact spelling
    // expected above.
    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(back.ToQStringList(), GetParam().items);
}

// Items with a blank, tab, comma or quote are quoted, and so are empty ones. Without that, a list
// holding one empty string would be written as "" and read back as a list with no items.
INSTANTIATE_TEST_SUITE_P(Cases, CommaTextWrite, ::testing::Values(
    CommaWriteCase{{"a", "b"}, "a,b"},
    CommaWriteCase{{"a b", "c"}, "\"a b\",c"},
    CommaWriteCase{{"x,y"}, "\"x,y\""},
    CommaWriteCase{{"say \"hi\""}, "\"say \"\"hi\"\"\""},
    CommaWriteCase{{"tab\there"}, "\"tab\there\""},
    CommaWriteCase{{"a", "", "b"}, "a,\"\",b"},
    CommaWriteCase{{""}, "\"\""},
    CommaWriteCase{{}, ""},
    CommaWriteCase{{"C:\\a\\b.exe", "C:\\Archivos de Programa\\c.exe", "", "q\"uote", "x,y"},
                   "C:\\a\\b.exe,\"C:\\Archivos de Programa\\c.exe\",\"\",\"q\"\"uote\",\"x,y\""}));

TEST(StringList, BasicsKeepOrderAndDuplicates)
{
    TStringList list;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("a"), 1);
    EXPECT_EQ(list.Add("b"), 2);
    list.Insert(0, "first");
    EXPECT_EQ(list.ToQStringList(), (QStringList{"first", "b", "a", "b"}));
    // The list goes from first, b, a, b to first, b, A2, b, and deleting index 0 then moves the
    // rest down to b, A2, b.
    list.Put(2, "A2");
    list.Delete(0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[1], QStringLiteral("A2"));
    EXPECT_EQ(list.Strings(2), QStringLiteral("b"));
    // The search ignores case and returns the first match, so "B" below finds index 0 although
    // index 2 is equal too.
    EXPECT_EQ(list.IndexOf("a2"), 1);
    EXPECT_EQ(list.IndexOf("B"), 0);
    EXPECT_EQ(list.IndexOf("zz"), -1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, OnChangeFiresAfterEveryChange)
{
    TStringList list;
    int changes = 0;
    int countSeen = -1;
    // Reading the count inside the handler shows whether the list has already changed when the
    // handler runs.
    list.OnChange = [&] { ++changes; countSeen = list.Count(); };
    list.Add("a");
    EXPECT_EQ(countSeen, 1); // after the change, not before
    list.Insert(0, "b");
    list.Put(0, "c");
    list.Delete(0);
    list.SetCommaText("x,y,z");
    EXPECT_EQ(countSeen, 3);
    list.SetText("l1\r\nl2");
    list.AddStrings(TStringList(QStringList{"m"}));
    list.Assign(TStringList(QStringList{"n"}));
    list.Clear();
    // Nine calls changed the list and each fired once, including those that replace or add several
    // items: SetCommaText with three items counts as one change, not three.
    EXPECT_EQ(changes, 9);
}

TEST(StringList, TextEndsEveryLineAndReadsAnyLineBreak)
{
    TStringList list;
    // CR LF is one break, not two, and the break at the end closes the fourth line without
    // starting a fifth. Text() then writes CR LF after each line, whichever break was read.
    list.SetText("one\r\ntwo\nthree\rfour\r\n");
    EXPECT_EQ(list.ToQStringList(), (QStringList{"one", "two", "three", "four"}));
    EXPECT_EQ(list.Text(), QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\n"));
    list.SetText("a\n\nb");
    EXPECT_EQ(list.ToQStringList(), (QStringList{"a", "", "b"}));
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Text(), QString());
}

TEST(StringList, AssignAndAddStringsCopyTheItems)
{
    TStringList source(QStringList{"a", "b"});
    TStringList target(QStringList{"old"});
    target.Assign(source);
    source.Put(0, "changed");
    EXPECT_EQ(target.ToQStringList(), (QStringList{"a", "b"}));
    // The list is added to itself, so AddStrings must stop after the two items present at the
    // start, even though the list grows as they are appended.
    target.AddStrings(target);
    EXPECT_EQ(target.ToQStringList(), (QStringList{"a", "b", "a", "b"}));
    TStrings& asStrings = target;
    EXPECT_EQ(asStrings.Count(), 4);
}

} // namespace
