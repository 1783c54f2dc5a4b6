/*
 * Checks VarCast, which converts a QVariant to a requested type or throws EVariantError. One table
 * lists conversions that succeed with their results, another lists failures with the exact
 * message, which names the source and target types. These run under the default format settings.
 * The last two tests change the shared settings to show that dates and reals in text follow them,
 * and put the settings back before they end.
 */
#include "platform/rtl/Variants.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

struct CastCase {
    const char* name;
    QVariant value;
    QMetaType::Type target;
    QVariant expected;
};

class VarCastSuccess : public ::testing::TestWithParam<CastCase> {};

TEST_P(VarCastSuccess, ConvertsToTheTargetType)
{
    const CastCase& c = GetParam();
    const QVariant result = VarCast(c.value, c.target);
    // UnknownType asks for the value as it is, so there is no type to compare with.
    if (c.target != QMetaType::UnknownType) {
        // The type is checked apart from the value because QVariant compares numbers of different
        // types by value: an Int 42 would equal a LongLong 42, and a wrong result type would go
        // unseen.
        EXPECT_EQ(result.metaType().id(), static_cast<int>(c.target)) << c.name;
    }
    EXPECT_EQ(result, c.expected) << c.name;
}

// Halves round to the even neighbour, so "2.5" gives 2 and "3.5" gives 4. True becomes -1 as an
// integer, and in the other direction any of the nonzero numeric texts here, such as "-1", counts
// as true. Blanks around a number are ignored, but text cast to text keeps them. Dates are read in
// the short date format or in ISO form, and a plain number is taken as a day count.
INSTANTIATE_TEST_SUITE_P(Cases, VarCastSuccess, ::testing::Values(
    CastCase{"text to integer", QString("42"), QMetaType::Int, 42},
    CastCase{"trimmed text to integer", QString(" \t-7 "), QMetaType::Int, -7},
    CastCase{"hex text to integer", QString("$1F"), QMetaType::Int, 31},
    CastCase{"real text to integer rounds half to even", QString("2.5"), QMetaType::Int, 2},
    CastCase{"real text to integer", QString("3.5"), QMetaType::Int, 4},
    CastCase{"text to int64", QString("9000000000"), QMetaType::LongLong, QVariant::fromValue(qint64(9000000000))},
    CastCase{"text to smallint", QString("-300"), QMetaType::Short, QVariant::fromValue(short(-300))},
    CastCase{"text to double", QString("1.25"), QMetaType::Double, 1.25},
    CastCase{"text to double with exponent", QString("1e3"), QMetaType::Double, 1000.0},
    CastCase{"integer text to double", QString(" 12 "), QMetaType::Double, 12.0},
    CastCase{"text to string", QString("abc"), QMetaType::QString, QString("abc")},
    CastCase{"integer to string", 15, QMetaType::QString, QString("15")},
    CastCase{"double to string", 1.5, QMetaType::QString, QString("1.5")},
    CastCase{"large double to string", 1e20, QMetaType::QString, QString("1E+20")},
    CastCase{"small double to string", 1.5e-7, QMetaType::QString, QString("1.5E-7")},
    CastCase{"bool to string", true, QMetaType::QString, QString("True")},
    CastCase{"text true any case", QString("TRUE"), QMetaType::Bool, true},
    CastCase{"text false", QString("false"), QMetaType::Bool, false},
    CastCase{"numeric text to bool", QString("0"), QMetaType::Bool, false},
    CastCase{"nonzero text to bool", QString("-1"), QMetaType::Bool, true},
    CastCase{"true to integer", true, QMetaType::Int, -1},
    CastCase{"double to integer", 7.4, QMetaType::Int, 7},
    CastCase{"text to date", QString("15/03/2024"), QMetaType::QDate, QDate(2024, 3, 15)},
    CastCase{"text to date-time", QString("15/03/2024 10:30"), QMetaType::QDateTime,
             QDateTime(QDate(2024, 3, 15), QTime(10, 30))},
    CastCase{"ISO text to date-time", QString("2024-03-15T10:30:00"), QMetaType::QDateTime,
             QDateTime(QDate(2024, 3, 15), QTime(10, 30))},
    CastCase{"ISO date text to date", QString("2024-03-15"), QMetaType::QDate, QDate(2024, 3, 15)},
    CastCase{"days to date", 45366.5, QMetaType::QDateTime, QDateTime(QDate(2024, 3, 15), QTime(12, 0))},
    CastCase{"date to double", QDateTime(QDate(1900, 1, 1), QTime(6, 0)), QMetaType::Double, 2.25},
    CastCase{"same type unchanged", QString(" x "), QMetaType::QString, QString(" x ")},
    CastCase{"unknown target unchanged", QString("abc"), QMetaType::UnknownType, QString("abc")},
    CastCase{"null value, unknown target", QVariant(), QMetaType::UnknownType, QVariant()}));

struct CastErrorCase {
    QVariant value;
    QMetaType::Type target;
    QString message;
};

class VarCastError : public ::testing::TestWithParam<CastErrorCase> {};

TEST_P(VarCastError, RaisesEVariantError)
{
    const CastErrorCase& c = GetParam();
    try {
        VarCast(c.value, c.target);
        // Without this line a cast that wrongly succeeds would pass, as the message is compared
        // only in the handler.
        FAIL() << c.value.toString().toStdString();
    } catch (const EVariantError& e) {
        EXPECT_EQ(e.Message(), c.message);
    }
}

// Numbers that are well formed but too large fail like malformed ones: 3000000000 does not fit 32
// bits, nor 40000 a signed 16-bit integer. With the default separators a comma is refused both as
// a decimal mark and between thousands. A null value has no conversion to a number or to text, and
// its type is reported as Null. A QDateTime target is called Date in the message.
INSTANTIATE_TEST_SUITE_P(Cases, VarCastError, ::testing::Values(
    CastErrorCase{QString(""), QMetaType::Double, "Could not convert variant of type (String) into type (Double)"},
    CastErrorCase{QString("abc"), QMetaType::Double, "Could not convert variant of type (String) into type (Double)"},
    CastErrorCase{QString("1,5"), QMetaType::Double, "Could not convert variant of type (String) into type (Double)"},
    CastErrorCase{QString("1,000"), QMetaType::Double, "Could not convert variant of type (String) into type (Double)"},
    CastErrorCase{QString("inf"), QMetaType::Double, "Could not convert variant of type (String) into type (Double)"},
    CastErrorCase{QString("12a"), QMetaType::Int, "Could not convert variant of type (String) into type (Integer)"},
    CastErrorCase{QString("  "), QMetaType::Int, "Could not convert variant of type (String) into type (Integer)"},
    CastErrorCase{QString("3000000000"), QMetaType::Int, "Could not convert variant of type (String) into type (Integer)"},
    CastErrorCase{QString("40000"), QMetaType::Short, "Could not convert variant of type (String) into type (Smallint)"},
    CastErrorCase{QString("x"), QMetaType::LongLong, "Could not convert variant of type (String) into type (Int64)"},
    CastErrorCase{QString("yes"), QMetaType::Bool, "Could not convert variant of type (String) into type (Boolean)"},
    CastErrorCase{QString("31/02/2024"), QMetaType::QDateTime, "Could not convert variant of type (String) into type (Date)"},
    CastErrorCase{QVariant(), QMetaType::Int, "Could not convert variant of type (Null) into type (Integer)"},
    CastErrorCase{QVariant(), QMetaType::QString, "Could not convert variant of type (Null) into type (String)"}));

TEST(VarCast, DatesFollowTheShortDateFormat)
{
    // There is no fixture here, so the settings are copied and restored by hand. EXPECT macros go
    // on after a failed comparison and still reach the restore; an ASSERT would return before it
    // and leave the changed format to later tests.
    const TFormatSettings saved = FormatSettings();
    FormatSettings().ShortDateFormat = "MM/dd/yyyy";
    EXPECT_EQ(VarCast(QString("03/15/2024"), QMetaType::QDate), QVariant(QDate(2024, 3, 15)));
    // Month first makes 15 the month, and the cast does not fall back to reading the day first.
    EXPECT_THROW(VarCast(QString("15/03/2024"), QMetaType::QDate), EVariantError);
    FormatSettings() = saved;
}

// Reals read and written as fields and reports show them, after the settings.
TEST(VarCast, RealsFollowTheSeparatorsOfTheSettings)
{
    const TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    EXPECT_EQ(VarCast(1.5, QMetaType::QString), QVariant(QString("1,5")));
    EXPECT_EQ(VarCast(QString("1,5"), QMetaType::Double), QVariant(1.5));
    // The dot is dropped as a thousand separator and the comma starts the decimals, giving
    // 2500.75.
    EXPECT_EQ(VarCast(QString("2.500,75"), QMetaType::Double), QVariant(2500.75));
    // Integer targets follow the same separators; with a decimal dot this text would give 2
    // instead of 2500.
    EXPECT_EQ(VarCast(QString("2.500"), QMetaType::Int), QVariant(2500));
    // The dot is no longer a decimal mark, and the text is refused instead of being read as 15.
    EXPECT_THROW(VarCast(QString("1.5"), QMetaType::Double), EVariantError);
    // Both separators go back together, since the whole settings object was saved.
    FormatSettings() = saved;
}

} // namespace
