/*
 * Checks the conversion between a floating-point day count, whose day 0 is 30 December 1899, and
 * QDateTime. Good counts are run in both directions and through VarCast, and the results have to
 * agree. Counts outside the years 1 to 9999 must give no value or throw, and the last test holds
 * dates that reach VarCast as text or as QDateTime to the same range.
 */
#include "platform/rtl/DateTimes.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variants.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(DayCount, FractionIsTheTimeOfDayWhateverTheSign)
{
    struct Case {
        double days;
        QDateTime moment;
    };
    // The whole part picks the day and the size of the fraction then runs forward from its
    // midnight. So -1.25 is day -1, 29 December, at 06:00; plain subtraction would give 18:00 on
    // the 28th.
    const QList<Case> cases = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {2.25, QDateTime(QDate(1900, 1, 1), QTime(6, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {-2.75, QDateTime(QDate(1899, 12, 28), QTime(18, 0))},
        {45366.5, QDateTime(QDate(2024, 3, 15), QTime(12, 0))},
        {-693593.0, QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {2958465.0 + 86399999.0 / 86400000.0, QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysToDateTime(c.days), c.moment) << c.days;
        EXPECT_DOUBLE_EQ(DateTimeToDays(c.moment), c.days) << c.days;
        // The runtime's variant cast reads the same count the same way.
        EXPECT_EQ(VarCast(c.days, QMetaType::QDateTime).toDateTime(), c.moment) << c.days;
    }
    // Just short of a full day rounds to the next midnight.
    EXPECT_EQ(DaysToDateTime(1.9999999999), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

TEST(DayCount, CountsOutsideTheRangeAreErrors)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 2958466 and -693594 lie one day past either end. 9.3e18 is above the largest 64-bit integer,
    // so the range has to be tested before the count is turned into one.
    for (double days : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e300, -1e300, 3e6, 2958466.0,
                        -693594.0, 9.3e18}) {
        EXPECT_FALSE(TryDaysToDateTime(days)) << days;
        EXPECT_THROW(DaysToDateTime(days), EConvertError) << days;
        EXPECT_THROW(VarCast(days, QMetaType::QDateTime), EVariantError) << days;
    }
}

TEST(DateRange, VariantCastRefusesDatesOutsideIt)
{
    EXPECT_THROW(VarCast(QStringLiteral("01/01/10000"), QMetaType::QDateTime), EVariantError);
    EXPECT_THROW(VarCast(QDateTime(QDate(10000, 1, 1), QTime(0, 0)), QMetaType::QDate), EVariantError);
    EXPECT_EQ(VarCast(QStringLiteral("31/12/9999"), QMetaType::QDate), QVariant(QDate(9999, 12, 31)));
    EXPECT_TRUE(IsDateTimeInRange(QDateTime(QDate(1, 1, 1), QTime(0, 0))));
    // Qt has no year 0, so this is the day before 1 January of year 1.
    EXPECT_FALSE(IsDateTimeInRange(QDateTime(QDate(-1, 12, 31), QTime(23, 59))));
    EXPECT_FALSE(IsDateTimeInRange(QDateTime()));
}

} // namespace
