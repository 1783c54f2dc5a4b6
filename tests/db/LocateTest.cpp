/*
 * Checks a dataset's search for a row by field values, on a fixture with four rows. Each case of
 * the table opens a fresh fixture, moves to row 3, searches, and compares both the returned flag
 * and the row the cursor then stands on. Separate tests cover bad arguments, a closed dataset and
 * a filter that hides rows.
 */
#include "tests/db/DbFixtures.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace {

struct LocateCase {
    const char* fields;
    QVariant values;
    TLocateOptions options;
    int expectKey;   // RMT_COCE of the row found; 0 when nothing matches
};

// GoogleTest finds this overload by argument-dependent lookup and prints the field list for a
// case, instead of the raw bytes of the struct.
void PrintTo(const LocateCase& c, std::ostream* os) { *os << c.fields; }

class Locates : public ::testing::TestWithParam<LocateCase> {};

TEST_P(Locates, FindTheFirstMatchingRow)
{
    const LocateCase& c = GetParam();
    ClientFixture f;
    f.dataSet.Open();
    // Starting on row 3 shows that the search begins at the first row: "AND" has to find row 2,
    // which lies behind the cursor.
    f.dataSet.SetRecNo(3);
    const bool found = f.dataSet.Locate(QString::fromLatin1(c.fields), c.values, c.options);
    EXPECT_EQ(found, c.expectKey != 0);
    EXPECT_EQ(f.dataSet.FieldByName("RMT_COCE")->AsInteger(), c.expectKey != 0 ? c.expectKey : 3);
}

const TLocateOptions kBoth = TLocateOption::CaseInsensitive | TLocateOption::PartialKey;

// With PartialKey alone "and" finds row 2 and "AND" does not, so letter case counts unless
// CaseInsensitive is set.
INSTANTIATE_TEST_SUITE_P(
    DataSet, Locates,
    ::testing::Values(LocateCase{"NOM_EMPL", "b", kBoth, 3},
                      LocateCase{"NOM_EMPL", "AND", kBoth, 2},
                      LocateCase{"NOM_EMPL", "AND", TLocateOption::PartialKey, 0},
                      LocateCase{"NOM_EMPL", "and", TLocateOption::PartialKey, 2},
                      LocateCase{"NOM_EMPL", "ANDRÉS", TLocateOption::CaseInsensitive, 2},
                      LocateCase{"NOM_EMPL", "andr", {}, 0},
                      LocateCase{"NOM_EMPL", "Bea", kBoth, 4},
                      LocateCase{"nom_empl", QVariantList{"bea"}, kBoth, 4},
                      LocateCase{"RMT_COCE", 4, {}, 4},
                      LocateCase{"RMT_COCE", "4", kBoth, 4},
                      LocateCase{"RMT_COCE", 40, kBoth, 0},
                      LocateCase{"VAL_RESE", 20, kBoth, 2},
                      LocateCase{"VAL_RESE", "40.25", {}, 4},
                      LocateCase{"VAL_RESE", QVariant(), {}, 3},
                      LocateCase{"COD_EMPR;COD_RETI", QVariantList{7, "r2"}, kBoth, 2},
                      LocateCase{"COD_EMPR;COD_RETI", QVariantList{7, "X"}, kBoth, 0},
                      LocateCase{"COD_EMPR; RMT_COCE", QVariantList{8, 4}, {}, 4}));

TEST(LocateErrors, BadFieldsOrValues)
{
    ClientFixture f;
    f.dataSet.Open();
    EXPECT_THROW(f.dataSet.Locate("NOPE", 1), EDatabaseError);
    EXPECT_THROW(f.dataSet.Locate("COD_EMPR;RMT_COCE", 1), EDatabaseError);
    EXPECT_THROW(f.dataSet.Locate("RMT_COCE", "abc"), EConvertError);
    EXPECT_EQ(f.dataSet.RecNo(), 1);
}

TEST(LocateErrors, ClosedDataSet)
{
    ClientFixture f;
    EXPECT_THROW(f.dataSet.Locate("RMT_COCE", 1), EDatabaseError);
}

TEST(LocateFilter, SkipsHiddenRows)
{
    ClientFixture f;
    f.dataSet.SetFilter("COD_EMPR > 0");
    f.dataSet.SetFiltered(true);
    f.dataSet.Open();
    // "bru" matches no visible row, so "b" goes on to row 4, where without the filter it stops at
    // row 3.
    EXPECT_FALSE(f.dataSet.Locate("NOM_EMPL", "bru", kBoth));
    EXPECT_TRUE(f.dataSet.Locate("NOM_EMPL", "b", kBoth));
    EXPECT_EQ(f.dataSet.FieldByName("RMT_COCE")->AsInteger(), 4);
}

} // namespace
