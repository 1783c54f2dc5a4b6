/*
 * Checks how dates and times are written and read under the process-wide format settings.
 * FormatDateTime is driven by a table of format strings over one fixed moment, and
 * TryStrToDateTime by tables of accepted and refused texts. The remaining tests change the
 * settings through the reference that FormatSettings() returns and look for the effect in later
 * calls. Because that object is shared by the whole process, the tests sit on a fixture that puts
 * it back afterwards.
 */
#include "platform/rtl/FormatSettings.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Restores the process-wide settings a test changes.
class FormatSettingsFixture : public ::testing::Test {
protected:
    void SetUp() override { saved_ = FormatSettings(); }
    void TearDown() override { FormatSettings() = saved_; }

private:
    // Held by value: a reference would follow the changes of the test and leave nothing to
    // restore.
    TFormatSettings saved_;
};

// Day, month, hour, minute and second are single digits and differ from each other, so a missing
// zero or a swapped field shows up in the result.
const QDateTime Sample(QDate(2024, 3, 5), QTime(7, 8, 9, 45));

struct FormatCase {
    QString format;
    QString expected;
};

class FormatDateTimeTest : public FormatSettingsFixture, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatDateTimeTest, Specifiers)
{
    EXPECT_EQ(FormatDateTime(GetParam().format, Sample), GetParam().expected) << GetParam().format.toStdString();
}

// An m run is minutes when it follows an hour and the month otherwise: in "hh:mm dd/mm" the first
// mm gives 08 and the second, after the day, gives 03. Letter case does not matter, either kind of
// quote protects literal text, and characters without a meaning, such as x and ?, are copied. An
// empty format gives the same text as "c", the short date followed by the time.
INSTANTIATE_TEST_SUITE_P(Cases, FormatDateTimeTest, ::testing::Values(
    FormatCase{"d/m/yy", "5/3/24"},
    FormatCase{"dd/mm/yyyy", "05/03/2024"},
    FormatCase{"DD/MM/YYYY", "05/03/2024"},
    FormatCase{"dd/MM/YY", "05/03/24"},
    FormatCase{"yyyymmdd", "20240305"},
    FormatCase{"y", "24"},
    FormatCase{"yyy", "2024"},
    FormatCase{"h:n:s", "7:8:9"},
    FormatCase{"hh:nn:ss", "07:08:09"},
    FormatCase{"HH:NN:SS", "07:08:09"},
    FormatCase{"hh:mm", "07:08"},          // m after h is minutes
    FormatCase{"h:m", "7:8"},
    FormatCase{"hh mm", "07 08"},
    FormatCase{"mm hh", "03 07"},           // before h it is the month
    FormatCase{"hh:mm dd/mm", "07:08 05/03"},
    FormatCase{"hh:nn:ss.zzz", "07:08:09.045"},
    FormatCase{"ddd dddd", "Tue Tuesday"},
    FormatCase{"mmm mmmm", "Mar March"},
    FormatCase{"\"day\" d 'of' m", "day 5 of 3"},
    FormatCase{"'d/m' d", "d/m 5"},
    FormatCase{"dd-mm-yyyy", "05-03-2024"},
    FormatCase{"ddddd", "05/03/2024"},
    FormatCase{"c", "05/03/2024 07:08:09"},
    FormatCase{"", "05/03/2024 07:08:09"},
    FormatCase{"x?dd", "x?05"}));

TEST_F(FormatSettingsFixture, SeparatorsComeFromTheSettings)
{
    FormatSettings().DateSeparator = u'.';
    FormatSettings().TimeSeparator = u'-';
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", Sample), QStringLiteral("05.03.2024 07-08"));
    // A quoted slash is literal text, so the changed DateSeparator does not replace it.
    EXPECT_EQ(FormatDateTime("dd'/'mm", Sample), QStringLiteral("05/03"));
}

TEST_F(FormatSettingsFixture, DateToStrFollowsTheShortDateFormat)
{
    EXPECT_EQ(DateToStr(Sample.date()), QStringLiteral("05/03/2024"));
    FormatSettings().ShortDateFormat = "yyyy/MM/dd";
    EXPECT_EQ(DateToStr(Sample.date()), QStringLiteral("2024/03/05"));
    // At midnight the time is left out altogether; any test that needs it in the text must use
    // another hour, as the next line does.
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2024, 1, 2), QTime(0, 0))), QStringLiteral("2024/01/02"));
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2024, 1, 2), QTime(13, 0))), QStringLiteral("2024/01/02 13:00:00"));
}

TEST_F(FormatSettingsFixture, OneInstancePerProcess)
{
    FormatSettings().ShortDateFormat = "MM-dd-yyyy";
    EXPECT_EQ(&FormatSettings(), &FormatSettings());
    EXPECT_EQ(FormatSettings().ShortDateFormat, QStringLiteral("MM-dd-yyyy"));
}

struct ReadCase {
    QString text;
    QString format;
    QDateTime value;
};

class StrToDateTimeValid : public FormatSettingsFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(StrToDateTimeValid, Reads)
{
    QDateTime value;
    EXPECT_TRUE(TryStrToDateTime(GetParam().text, GetParam().format, value)) << GetParam().text.toStdString();
    EXPECT_EQ(value, GetParam().value) << GetParam().text.toStdString();
}

// The order of the fields and their separator come from the format, but one-digit fields, blanks
// around the text and a time the format does not mention are accepted. With yy, the year 05 is
// read as 2005.
INSTANTIATE_TEST_SUITE_P(Cases, StrToDateTimeValid, ::testing::Values(
    ReadCase{"15/03/2024", "dd/MM/yyyy", QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
    ReadCase{"5/3/2024", "dd/MM/yyyy", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
    ReadCase{" 15/03/2024 ", "dd/MM/yyyy", QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
    ReadCase{"03/15/2024", "MM/dd/yyyy", QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
    ReadCase{"2024-03-15", "yyyy-MM-dd", QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
    ReadCase{"15/03/05", "dd/MM/yy", QDateTime(QDate(2005, 3, 15), QTime(0, 0))},
    ReadCase{"15/03/2024 13:45", "dd/MM/yyyy", QDateTime(QDate(2024, 3, 15), QTime(13, 45))},
    ReadCase{"15/03/2024 13:45:30", "dd/MM/yyyy", QDateTime(QDate(2024, 3, 15), QTime(13, 45, 30))}));

class StrToDateTimeInvalid : public FormatSettingsFixture, public ::testing::WithParamInterface<QString> {};

TEST_P(StrToDateTimeInvalid, IsRefused)
{
    QDateTime value;
    EXPECT_FALSE(TryStrToDateTime(GetParam(), "dd/MM/yyyy", value)) << GetParam().toStdString();
}

// Besides impossible dates, these cover a separator other than the one in the format, a missing
// year, text left over after the date, an hour past 23 and an overlong run of digits where the
// year belongs.
INSTANTIATE_TEST_SUITE_P(Cases, StrToDateTimeInvalid, ::testing::Values(
    "", "abc", "31/02/2024", "15/13/2024", "15-03-2024", "15/03", "15/03/2024 x", "15/03/2024 25:00",
    "02/06/5577777730:15"));

} // namespace
