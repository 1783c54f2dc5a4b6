/*
 * Tests the filter language and its effect on a data set. An expression is set as text, compiled
 * when a filtered data set opens or when the filter changes while it is active, and then decides
 * row by row what shows. Most tests go through ClientFixture and compare the RMT_COCE keys of the
 * visible rows; the calendar test compiles programs directly against a single record. Malformed or
 * too deeply nested texts must raise EDatabaseError and leave the data set usable.
 */
#include "tests/db/DbFixtures.h"

#include "platform/db/FilterExpr.h"

#include <gtest/gtest.h>
#include <optional>

using namespace dbtest;

namespace {

// An expression and the keys it should leave visible, in row order; an empty list means that the
// filter is valid but matches nothing.
struct FilterCase {
    const char* expression;
    QList<int> visible;   // RMT_COCE of the rows that show
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.expression; }

class Filters : public ::testing::TestWithParam<FilterCase> {};

// Reads the visible rows by index without scrolling, so a caller can still check the cursor
// position and count scroll events afterwards.
QList<int> VisibleKeys(TDataSet& ds)
{
    QList<int> keys;
    const TField* key = ds.FieldByName("RMT_COCE");
    for (int i = 0; i < ds.RecordCount(); ++i)
        keys.append(ds.RowValue(i, key).toInt());
    return keys;
}

// The filter is set while the data set is closed, so Open itself has to compile and apply it.
TEST_P(Filters, HideRowsFailingTheExpression)
{
    const FilterCase& c = GetParam();
    ClientFixture f;
    f.dataSet.SetFilter(QString::fromUtf8(c.expression));
    f.dataSet.SetFiltered(true);
    f.dataSet.Open();
    EXPECT_EQ(VisibleKeys(f.dataSet), c.visible) << c.expression;
}

// Row 3 has COD_EMPR 0 and a null VAL_RESE, which explains many of the lists: VAL_RESE <> 20 hides
// it because a null satisfies no comparison. NOT binds tighter than AND: NOT COD_EMPR = 7 AND
// RMT_COCE = 4 gives only row 4, while negating the whole would show all four. Field names and
// keywords ignore case, but text values do not, so 'Andrés' misses 'andrés'. A quoted '2' compares
// with a number field, and a doubled quote stands for one quote inside a text.
INSTANTIATE_TEST_SUITE_P(
    DataSet, Filters,
    ::testing::Values(FilterCase{"COD_EMPR > 0", {1, 2, 4}},
                      FilterCase{"cod_empr > 0", {1, 2, 4}},
                      FilterCase{"COD_EMPR = 7", {1, 2}},
                      FilterCase{"COD_EMPR <> 7", {3, 4}},
                      FilterCase{"COD_EMPR >= 7 AND RMT_COCE <= 2", {1, 2}},
                      FilterCase{"RMT_COCE < 2 OR RMT_COCE > 3", {1, 4}},
                      FilterCase{"NOT (COD_EMPR = 7)", {3, 4}},
                      FilterCase{"NOT COD_EMPR = 7 AND RMT_COCE = 4", {4}},
                      FilterCase{"(RMT_COCE = 1 OR RMT_COCE = 3) AND COD_EMPR > 0", {1}},
                      FilterCase{"RMT_COCE = 1 OR RMT_COCE = 3 AND COD_EMPR > 0", {1}},
                      FilterCase{"COD_RETI = 'R2'", {2}},
                      FilterCase{"COD_RETI >= 'R2'", {2, 3, 4}},
                      FilterCase{"NOM_EMPL = 'andrés'", {2}},
                      FilterCase{"NOM_EMPL = 'Andrés'", {}},
                      FilterCase{"VAL_RESE IS NULL", {3}},
                      FilterCase{"VAL_RESE is not null", {1, 2, 4}},
                      FilterCase{"VAL_RESE > 15", {2, 4}},
                      FilterCase{"VAL_RESE > 10.75", {2, 4}},
                      FilterCase{"VAL_RESE <= 1.05e1", {1}},
                      FilterCase{"VAL_RESE <> 20", {1, 4}},
                      FilterCase{"COD_EMPR > -1", {1, 2, 3, 4}},
                      FilterCase{"0 < COD_EMPR", {1, 2, 4}},
                      FilterCase{"[COD_EMPR] = 8", {4}},
                      FilterCase{"RMT_COCE = '2'", {2}},
                      FilterCase{"COD_RETI = 9", {}},
                      FilterCase{"NOM_EMPL = 'O''Hara'", {}},
                      FilterCase{"RMT_COCE > COD_EMPR", {3}},
                      FilterCase{"", {1, 2, 3, 4}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return "case" + std::to_string(info.index); });

class MalformedFilters : public ::testing::TestWithParam<const char*> {};

// Setting a bad text on a closed data set raises nothing; the error comes at Open, which must
// leave the data set closed.
TEST_P(MalformedFilters, RaiseAClearErrorAtOpen)
{
    ClientFixture f;
    f.dataSet.SetFilter(QString::fromUtf8(GetParam()));
    f.dataSet.SetFiltered(true);
    try {
        f.dataSet.Open();
        FAIL() << "accepted: " << GetParam();
    } catch (const EDatabaseError& e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
    EXPECT_FALSE(f.dataSet.Active());
    // With filtering off the bad text is still set but no longer stops the open.
    f.dataSet.SetFiltered(false);
    f.dataSet.Open();
    EXPECT_EQ(f.dataSet.RecordCount(), 4);
}

// Besides broken syntax the list holds texts that parse but make no sense here: an unknown field,
// a number field compared with 'abc', and 1 = 1, which names no field.
INSTANTIATE_TEST_SUITE_P(DataSet, MalformedFilters,
                         ::testing::Values("COD_EMPR >", "COD_EMPR > 0 AND", "(COD_EMPR > 0", "COD_EMPR > 0)",
                                           "COD_EMPR 0", "COD_EMPR > 'abc'", "NOPE = 1", "COD_RETI = 'R2",
                                           "COD_EMPR IS 0", "VAL_RESE IS NOT", "1 = 1", "COD_EMPR # 2",
                                           "COD_EMPR > 0 OR OR RMT_COCE > 0", "AND", "[] = 1", "NOT", "()",
                                           "COD_EMPR >= 1.2.3"));

QString Repeated(const char* piece, int times) { return QString::fromLatin1(piece).repeated(times); }

// Long chains of AND and OR run without recursing per term; NOT and
// parentheses nest at most 100 levels, deeper texts are refused.
TEST(FilterLimits, LongChainsRunAndDeepNestingIsRefused)
{
    // An absent list stands for a refusal, which differs from an empty list, where the filter runs
    // and hides every row.
    struct Case {
        const char* what;
        QString expression;
        std::optional<QList<int>> visible; // none: refused
    };
    // The pairs at 100 and 101 fix the limit on both sides. An even number of NOTs cancels out and
    // an odd one inverts, so 99 of them show rows 3 and 4. In the last case no parenthesis is ever
    // closed, yet the depth error is expected, so the limit must act while the text is being read
    // and not after the parentheses have been matched.
    const Case cases[] = {
        {"long AND chain", Repeated("COD_EMPR > 0 AND ", 200000) + "RMT_COCE = 4", QList<int>{4}},
        {"long OR chain", Repeated("RMT_COCE = 9 OR ", 200000) + "RMT_COCE = 2", QList<int>{2}},
        {"100 parentheses", Repeated("(", 100) + "COD_EMPR = 7" + Repeated(")", 100), QList<int>{1, 2}},
        {"100 NOTs", Repeated("NOT ", 100) + "COD_EMPR = 7", QList<int>{1, 2}},
        {"99 NOTs", Repeated("NOT ", 99) + "COD_EMPR = 7", QList<int>{3, 4}},
        {"NOT around an AND chain", "NOT (" + Repeated("COD_EMPR > 0 AND ", 1000) + "RMT_COCE = 4)",
         QList<int>{1, 2, 3}},
        {"101 parentheses", Repeated("(", 101) + "COD_EMPR = 7" + Repeated(")", 101), std::nullopt},
        {"deep NOTs", Repeated("NOT ", 200000) + "COD_EMPR = 7", std::nullopt},
        {"deep parentheses", Repeated("(", 200000) + "COD_EMPR = 7" + Repeated(")", 200000), std::nullopt},
        {"deep open parentheses only", Repeated("((", 100000), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientFixture f;
        f.dataSet.SetFilter(c.expression);
        f.dataSet.SetFiltered(true);
        if (c.visible) {
            f.dataSet.Open();
            EXPECT_EQ(VisibleKeys(f.dataSet), *c.visible);
            continue;
        }
        try {
            f.dataSet.Open();
            // ADD_FAILURE records the failure and lets the remaining cases run, where FAIL would
            // leave the test.
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("nested more than 100 levels deep")))
                << e.Message().left(200).toStdString();
        }
    }
}

// A number compared with a date-time field is a day count; one outside the
// dates that exist is refused at compile time.
TEST(FilterLimits, DayCountsOutsideTheCalendarAreRefused)
{
    // Stands in for the data set's field lookup: FEC is the value at index 0 of the record, and
    // any other name is unknown.
    const auto resolve = [](const QString& name) -> std::optional<zdb::FilterProgram::FieldRef> {
        if (name == u"FEC")
            return zdb::FilterProgram::FieldRef{0, false, zdb::FieldType::DateTime};
        return std::nullopt;
    };
    const zdb::Record row{{QDateTime(QDate(2024, 3, 1), QTime(10, 0))}, {}};
    // The row's date is day 45352 and 10:00 adds about 0.417, so it lies above 45000.5. The second
    // bound, 2958465.9, is still within 31/12/9999, the last day allowed.
    EXPECT_TRUE(zdb::FilterProgram::compile(QStringLiteral("FEC > 45000.5"), resolve)->matches(row));
    EXPECT_TRUE(zdb::FilterProgram::compile(QStringLiteral("FEC < 2958465.9"), resolve)->matches(row));
    // 2958466 would be 01/01/10000 and -693594 the day before 01/01/0001, so both miss the
    // calendar by one day. 1e309 is too large for a double.
    for (const char* text : {"FEC <111111111111111111111111250", "FEC > -1e300", "FEC = 1e309", "FEC > -693594",
                             "FEC < 2958466"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(zdb::FilterProgram::compile(QString::fromLatin1(text), resolve), EDatabaseError);
    }
}

// Starts on the last row, so that being on row 1 afterwards can only come from the refiltering.
TEST(FilterSwitching, ChangingTheFilterOnAnOpenDataSetRefiltersFromTheFirstRow)
{
    ClientFixture f;
    f.dataSet.Open();
    f.dataSet.Last();
    int scrolls = 0;
    f.dataSet.AfterScroll = [&](TDataSet*) { ++scrolls; };
    f.dataSet.SetFilter("COD_EMPR = 7");
    EXPECT_EQ(f.dataSet.RecordCount(), 4);   // not yet filtered
    f.dataSet.SetFiltered(true);
    EXPECT_EQ(VisibleKeys(f.dataSet), (QList<int>{1, 2}));
    EXPECT_EQ(f.dataSet.RecNo(), 1);
    // Only switching the filter on moved the cursor; setting the text while filtering was off
    // fired no scroll.
    EXPECT_EQ(scrolls, 1);
    // On an active filter the new text is compiled at once. A failure must change nothing: the old
    // text and the old rows both stay.
    EXPECT_THROW(f.dataSet.SetFilter("COD_EMPR = "), EDatabaseError);
    EXPECT_EQ(f.dataSet.Filter(), "COD_EMPR = 7");
    EXPECT_EQ(VisibleKeys(f.dataSet), (QList<int>{1, 2}));
    f.dataSet.SetFilter("COD_EMPR = 8");
    EXPECT_EQ(VisibleKeys(f.dataSet), (QList<int>{4}));
}

// The filter is applied again to a row when it is posted. Row 1 drops out with COD_EMPR 0, and the
// cursor goes to the next visible row, whose key is 2.
TEST(FilterSwitching, APostedRowFailingTheFilterIsHidden)
{
    ClientFixture f;
    f.dataSet.SetFilter("COD_EMPR > 0");
    f.dataSet.SetFiltered(true);
    f.dataSet.Open();
    f.dataSet.Edit();
    f.dataSet.FieldByName("COD_EMPR")->SetAsInteger(0);
    f.dataSet.Post();
    EXPECT_EQ(VisibleKeys(f.dataSet), (QList<int>{2, 4}));
    EXPECT_EQ(f.dataSet.FieldByName("RMT_COCE")->AsInteger(), 2);
    f.dataSet.SetFiltered(false);
    EXPECT_EQ(VisibleKeys(f.dataSet), (QList<int>{1, 2, 3, 4}));
    // Hiding is not deleting: without the filter the posted row is back and holds its new value.
    EXPECT_EQ(f.dataSet.FieldByName("COD_EMPR")->AsInteger(), 0);
}

} // namespace
