/*
 * Feeds sample texts to three parsers of the server: the credentials line, the declared SQL type
 * of a column and the stored form of a date. Tables of inputs and expected parts drive the longer
 * tests, and an ASSERT guards each optional result before its members are read. Date text is
 * checked in both directions, by writing a moment out and reading it back.
 */
#include "server/ColumnTypes.h"
#include "server/Credentials.h"
#include "server/DateText.h"

#include <gtest/gtest.h>

namespace {

TEST(Credentials, SplitFromBothEnds)
{
    struct Case {
        QString text;
        QString user, password, company, type;
    };
    // The user is the first word and the last one holds the company digits with an optional type
    // letter; what lies between is the password, inner spaces included. So "ADMIN una clave larga
    // 3" gives the password "una clave larga", company 3 and no type. Two spaces in a row leave
    // the password empty, and a trailing space leaves company and type empty.
    const QList<Case> cases = {
        {"ADMIN clave 12A", "ADMIN", "clave", "12", "A"},
        {"ADMIN  7U", "ADMIN", "", "7", "U"},
        {"ADMIN una clave larga 3", "ADMIN", "una clave larga", "3", ""},
        {"ADMIN x ", "ADMIN", "x", "", ""},
    };
    for (const Case& c : cases) {
        const auto parsed = znmresce::ParseCredentials(c.text);
        ASSERT_TRUE(parsed) << c.text.toStdString();
        EXPECT_EQ(parsed->user, c.user);
        EXPECT_EQ(parsed->password, c.password);
        EXPECT_EQ(parsed->company, c.company);
        EXPECT_EQ(parsed->userType, c.type);
    }
    EXPECT_FALSE(znmresce::ParseCredentials(QStringLiteral("ADMIN")));
    // A single space leaves no place for a password between user and company, so this is refused,
    // while the two spaces of "ADMIN  7U" above mean an empty password.
    EXPECT_FALSE(znmresce::ParseCredentials(QStringLiteral("ADMIN 1A")));
}

TEST(DeclaredTypes, GiveColumnDefinitions)
{
    struct Case {
        const char* declared;
        zdb::FieldType type;
        int size;
        bool fixed;
    };
    // Only the character types carry a size; the others expect 0. CHAR and VARCHAR differ in the
    // fixed flag, and "char(120)" shows that the case of the letters does not matter.
    const QList<Case> cases = {
        {"VARCHAR(25)", zdb::FieldType::String, 25, false}, {"CHAR(1)", zdb::FieldType::String, 1, true},
        {"char(120)", zdb::FieldType::String, 120, true},   {"SMALLINT", zdb::FieldType::SmallInt, 0, false},
        {"INTEGER", zdb::FieldType::Integer, 0, false},     {"DOUBLE PRECISION", zdb::FieldType::Float, 0, false},
        {"DOUBLE", zdb::FieldType::Float, 0, false},        {"TIMESTAMP", zdb::FieldType::DateTime, 0, false},
        {"BLOB", zdb::FieldType::Blob, 0, false},
    };
    for (const Case& c : cases) {
        const auto column = znmresce::ColumnFromDeclaredType(QStringLiteral("X"), QString::fromLatin1(c.declared));
        ASSERT_TRUE(column) << c.declared;
        EXPECT_EQ(column->type, c.type) << c.declared;
        EXPECT_EQ(column->size, c.size) << c.declared;
        EXPECT_EQ(column->fixedChar, c.fixed) << c.declared;
    }
    EXPECT_FALSE(znmresce::ColumnFromDeclaredType(QStringLiteral("X"), QString()));
}

TEST(DateText, RoundTripsAndRefusesGarbage)
{
    // The 7 milliseconds must be padded to .007, and 29 February is a real day only because 2024
    // is a leap year.
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58, 7));
    EXPECT_EQ(znmresce::ToDateText(moment), QStringLiteral("2024-02-29 23:59:58.007"));
    EXPECT_EQ(znmresce::FromDateText(znmresce::ToDateText(moment)), moment);
    EXPECT_EQ(znmresce::FromDateText(QStringLiteral("2024-02-29")), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_FALSE(znmresce::FromDateText(QStringLiteral("29/02/2024")).isValid());
}

TEST(DateText, ReadsOnlyTheStoredFormsOfRealMoments)
{
    struct Case {
        const char* text;
        QDateTime expected;   // invalid: refused
    };
    const QDate day(2024, 2, 29);
    // The accepted rows have a space or a capital T before the time, three digits of milliseconds
    // or none, and blanks only around the whole text. Year 0024 stays the year 24 and does not
    // become 2024. The refused ones fail on the calendar (2023-02-29), on the clock (24:00:00) or
    // on the form (.7, a single-digit month, a lower-case t).
    const QList<Case> cases = {
        {"2024-02-29 08:05:09.120", QDateTime(day, QTime(8, 5, 9, 120))},
        {"2024-02-29T08:05:09.120", QDateTime(day, QTime(8, 5, 9, 120))},
        {"2024-02-29 08:05:09", QDateTime(day, QTime(8, 5, 9))},
        {"2024-02-29T08:05:09", QDateTime(day, QTime(8, 5, 9))},
        {"  2024-02-29\t", QDateTime(day, QTime(0, 0))},
        {"0024-01-01 00:00:00.000", QDateTime(QDate(24, 1, 1), QTime(0, 0))},
        {"2024-13-01", {}},
        {"2024-00-10", {}},
        {"2023-02-29", {}},
        {"2024-04-31 10:00:00", {}},
        {"2024-01-00", {}},
        {"0000-01-01", {}},
        {"2024-02-29 24:00:00", {}},
        {"2024-02-29 10:60:00", {}},
        {"2024-02-29 10:00:60", {}},
        {"2024-02-29 10:00:00.000x", {}},
        {"2024-02-29x", {}},
        {"2024-02-29 10:00:00,000", {}},
        {"2024-02-29 10:00:00.7", {}},
        {"2024-02-29 10:00", {}},
        {"2024-2-29", {}},
        {"2024-02-29t10:00:00", {}},
        {"2024-02-29  10:00:00", {}},
        {"+024-02-29", {}},
        {"2024-02-29 1a:00:00", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Twice: a text read before answers the same.
        for (int round = 0; round < 2; ++round) {
            const QDateTime read = znmresce::FromDateText(QString::fromUtf8(c.text));
            EXPECT_EQ(read.isValid(), c.expected.isValid()) << c.text;
            if (c.expected.isValid()) {
                EXPECT_EQ(read, c.expected) << c.text;
                // Equality of QDateTime compares the instant, so on a machine running in UTC a UTC
                // result would pass the check above; the time spec needs its own.
                EXPECT_EQ(read.timeSpec(), Qt::LocalTime) << c.text;
                EXPECT_EQ(znmresce::FromDateText(znmresce::ToDateText(read)), read) << c.text;
            }
        }
    }
}

} // namespace
