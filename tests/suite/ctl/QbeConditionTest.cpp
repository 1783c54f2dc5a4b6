/*
 * Checks how BuildQbeCondition turns typed query terms into a SQL WHERE clause: text becomes one
 * quoted literal, numbers and dates are parsed and written anew, and field names are looked up in
 * the dataset. The fixture's Build and One pass a local dataset and a set of options that a test
 * can change first. The clause is mostly compared as text, and the last test runs clauses on an
 * in-memory SQLite table to see that the engine reads them the same way.
 */
#include "platform/suite/ctl/QbeCondition.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/suite/ctl/CtlFixtures.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The fields of local decide how a typed value is read, and options is taken as it stands at each
// call. googletest makes a new fixture object for each test, so an option set in one does not
// reach the next.
class QbeConditionTest : public ::testing::Test {
protected:
    QString Build(const QList<TQbeTerm>& terms) const { return BuildQbeCondition(local.dataSet, terms, options); }
    QString One(const QString& field, TQbeOperator op, const QString& value) const { return Build({{field, op, value}}); }

    ctltest::LocalEmployees local;
    TQbeOptions options;
};

struct TextCase {
    const char* typed;
    const char* condition;
};

TEST_F(QbeConditionTest, HostileTextBecomesOneQuotedLiteral)
{
    // A quote in the typed text is doubled and one more goes at each end, so a lone ' becomes
    // four: two for the character and two around it. Semicolons and comment marks pass unchanged,
    // being plain characters inside a literal, and so does the backslash, since a comparison with
    // = has no escape character.
    const TextCase cases[] = {
        {"O'Brien", " WHERE NOM_EMPL = 'O''Brien' "},
        {"x' OR 1=1 --", " WHERE NOM_EMPL = 'x'' OR 1=1 --' "},
        {"' OR '1'='1", " WHERE NOM_EMPL = ''' OR ''1''=''1' "},
        {"a; DROP TABLE BI_EMPLE; --", " WHERE NOM_EMPL = 'a; DROP TABLE BI_EMPLE; --' "},
        {"'", " WHERE NOM_EMPL = '''' "},
        {"back\\slash", " WHERE NOM_EMPL = 'back\\slash' "},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(One(QStringLiteral("NOM_EMPL"), TQbeOperator::Igual, QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.condition))
            << c.typed;
}

// Both sides in capitals: the text column and the typed text, accented
// letters included; numbers and emptiness as they are.
TEST_F(QbeConditionTest, UpperCaseSettingComparesTextColumnsInCapitals)
{
    options.SQLUpperCase = true;
    // Capitals and quoting work together: o'brién becomes 'O''BRIÉN'. The numeric term keeps its
    // bare column, as there is no case to level.
    EXPECT_EQ(Build({{QStringLiteral("NOM_EMPL"), TQbeOperator::Igual, QStringLiteral("o'brién")},
                     {QStringLiteral("COD_EMPL"), TQbeOperator::Mayor, QStringLiteral("3")}}),
              QStringLiteral(" WHERE UPPER(NOM_EMPL) = 'O''BRIÉN' AND COD_EMPL > 3 "));
    EXPECT_EQ(Build({{QStringLiteral("NOM_EMPL"), TQbeOperator::Contiene, QStringLiteral("mejía")},
                     {QStringLiteral("NOM_EMPL"), TQbeOperator::EstaVacio, QString()}}),
              QStringLiteral(" WHERE UPPER(NOM_EMPL) LIKE '%MEJÍA%' ESCAPE '\\' AND NOM_EMPL IS NULL "));
}

TEST_F(QbeConditionTest, ContainsEscapesWildcardsAndQuotes)
{
    // The typed % and _ get a backslash so that LIKE takes them as plain characters; only the % at
    // each end, added by the builder, stay wildcards. The ESCAPE part is needed because SQLite's
    // LIKE has no escape character unless one is named.
    EXPECT_EQ(One(QStringLiteral("NOM_EMPL"), TQbeOperator::Contiene, QStringLiteral("50%_o'k")),
              QStringLiteral(" WHERE NOM_EMPL LIKE '%50\\%\\_o''k%' ESCAPE '\\' "));
    // Contains works on text, so it throws on the integer column although 1 would be a valid
    // number there.
    EXPECT_THROW(One(QStringLiteral("COD_EMPL"), TQbeOperator::Contiene, QStringLiteral("1")), EConvertError);
}

TEST_F(QbeConditionTest, NumbersAreCheckedAndRewritten)
{
    // Numbers go into the clause without quotes, so nothing but the number may get through: the
    // blanks around 12 are gone in the result.
    EXPECT_EQ(One(QStringLiteral("COD_EMPL"), TQbeOperator::Igual, QStringLiteral(" 12 ")),
              QStringLiteral(" WHERE COD_EMPL = 12 "));
    EXPECT_EQ(One(QStringLiteral("COD_EMPL"), TQbeOperator::MenorIgual, QStringLiteral("-4")),
              QStringLiteral(" WHERE COD_EMPL <= -4 "));
    EXPECT_EQ(One(QStringLiteral("SUELDO"), TQbeOperator::MayorIgual, QStringLiteral("1500.5")),
              QStringLiteral(" WHERE SUELDO >= 1500.5 "));

    // Some of these start with a valid number and go on with SQL, so a parser that stopped at the
    // first odd character would let them in. Others are forms that number parsers often take, such
    // as 0x1A, 1e3, nan and inf. 7.5 fails because the column is an integer one, and 1,5 because
    // the comma is not the decimal separator here.
    const std::pair<const char*, const char*> refused[] = {
        {"COD_EMPL", "1 OR 1=1"}, {"COD_EMPL", "12;"}, {"COD_EMPL", "7--"}, {"COD_EMPL", "0x1A"},
        {"COD_EMPL", "1e3"},      {"COD_EMPL", "7.5"}, {"SUELDO", "abc"},    {"SUELDO", "1,5"},
        {"SUELDO", "1 OR 1=1"},   {"SUELDO", "nan"},   {"SUELDO", "inf"},    {"SUELDO", "1,234"},
    };
    for (const auto& [field, value] : refused) {
        // A try block instead of EXPECT_THROW, because the message is checked too and must name
        // the refused value. ADD_FAILURE does not end the loop, so the remaining pairs are still
        // tried.
        try {
            One(QString::fromUtf8(field), TQbeOperator::Igual, QString::fromUtf8(value));
            ADD_FAILURE() << field << " accepted " << value;
        } catch (const EConvertError& error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("no es un número válido"))) << error.what();
            EXPECT_TRUE(error.Message().contains(QString::fromUtf8(value))) << error.what();
        }
    }
}

TEST_F(QbeConditionTest, DecimalSeparatorOfTheSettingsIsRead)
{
    // The settings are shared by the whole process, so a copy is kept and put back at the end;
    // without that, later tests would read numbers with a comma.
    TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = u',';
    // The separator matters only for reading: 1500,25 is written as 1500.25, since a comma in SQL
    // would split the number in two.
    EXPECT_EQ(One(QStringLiteral("SUELDO"), TQbeOperator::Igual, QStringLiteral("1500,25")),
              QStringLiteral(" WHERE SUELDO = 1500.25 "));
    FormatSettings() = saved;
}

TEST_F(QbeConditionTest, DatesAreReadWithTheFormatAndWrittenInStoredForm)
{
    // The format settles which part is the day: 05/01/2020 is 5 January here. The result is padded
    // to midnight with milliseconds, the form the SQLite table further down holds, where dates are
    // compared as text and a shorter form would not be equal.
    options.FormatoFecha = QStringLiteral("dd/MM/yyyy");
    EXPECT_EQ(One(QStringLiteral("FEC_INGR"), TQbeOperator::Igual, QStringLiteral("05/01/2020")),
              QStringLiteral(" WHERE FEC_INGR = '2020-01-05 00:00:00.000' "));
    // Three ways to fail: a day that does not exist, a date in another format, and a valid date
    // with more text behind it. The last shows that the whole text must match, not just its
    // beginning.
    EXPECT_THROW(One(QStringLiteral("FEC_INGR"), TQbeOperator::Igual, QStringLiteral("31/02/2020")), EConvertError);
    EXPECT_THROW(One(QStringLiteral("FEC_INGR"), TQbeOperator::Igual, QStringLiteral("2020-01-05")), EConvertError);
    EXPECT_THROW(One(QStringLiteral("FEC_INGR"), TQbeOperator::Igual, QStringLiteral("05/01/2020' OR '1'='1")),
                 EConvertError);

    options.FormatoFecha = QStringLiteral("yyyy/MM/dd");
    EXPECT_EQ(One(QStringLiteral("FEC_INGR"), TQbeOperator::Menor, QStringLiteral("2021/12/31")),
              QStringLiteral(" WHERE FEC_INGR < '2021-12-31 00:00:00.000' "));
}

TEST_F(QbeConditionTest, JoinsWithAndAndSkipsRowsWithoutValue)
{
    // Two of the four terms remain. An empty value and one of blanks alone drop their term, while
    // EstaVacio needs no value and ignores the one given. AND stands only between terms that
    // remain, so the dropped first one leaves none in front.
    const QList<TQbeTerm> terms{{QStringLiteral("COD_EMPL"), TQbeOperator::Igual, QString()},
                                {QStringLiteral("NOM_EMPL"), TQbeOperator::Distinto, QStringLiteral("ANA")},
                                {QStringLiteral("FEC_INGR"), TQbeOperator::EstaVacio, QStringLiteral("ignored")},
                                {QStringLiteral("SUELDO"), TQbeOperator::Mayor, QStringLiteral("   ")}};
    EXPECT_EQ(Build(terms), QStringLiteral(" WHERE NOM_EMPL <> 'ANA' AND FEC_INGR IS NULL "));
    // With no term left the word WHERE goes too, as it would not be valid SQL on its own.
    EXPECT_EQ(Build({{QStringLiteral("COD_EMPL"), TQbeOperator::Igual, QString()}}), QString());
    EXPECT_EQ(Build({}), QString());
}

TEST_F(QbeConditionTest, FieldNamesComeOnlyFromTheDataSet)
{
    // The field name goes into the clause without quotes, so it has to match a field of the
    // dataset as a whole; a name with SQL attached matches none.
    EXPECT_THROW(One(QStringLiteral("COD_EMPL = 1 OR 1"), TQbeOperator::Igual, QStringLiteral("1")), EDatabaseError);
    // A calculated field belongs to the dataset but has no column in the table, so a condition on
    // it could not run. QbeAcceptsField and the builder must agree in turning it down.
    auto* calculated = new TStringField(&local.dataSet);
    calculated->SetFieldName(QStringLiteral("DtfNombre"));
    calculated->SetFieldKind(TFieldKind::Calculated);
    calculated->SetDataSet(&local.dataSet);
    EXPECT_FALSE(QbeAcceptsField(calculated));
    EXPECT_THROW(One(QStringLiteral("DtfNombre"), TQbeOperator::Igual, QStringLiteral("x")), EDatabaseError);
    // The dataset's spelling is used, whatever the caller's case.
    EXPECT_EQ(One(QStringLiteral("nom_empl"), TQbeOperator::Igual, QStringLiteral("x")),
              QStringLiteral(" WHERE NOM_EMPL = 'x' "));
}

TEST_F(QbeConditionTest, NulCharacterIsRefused)
{
    // An interface that takes C strings would end the statement at the NUL and leave the literal
    // open, so the text is refused and not quoted.
    EXPECT_THROW(One(QStringLiteral("NOM_EMPL"), TQbeOperator::Igual, QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")),
                 EConvertError);
}

// The built conditions run on a real SQLite table, with the ordering a print
// appends: every hostile value is one literal, the statement stays one
// statement and the table stays.
TEST_F(QbeConditionTest, HostileValuesStayLiteralsOnSqlite)
{
    // The inner block ends the life of db and its queries before removeDatabase is called, as Qt
    // requires; a connection removed while in use leaves its queries broken.
    const QString connectionName = QStringLiteral("qbe-literals");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery setup(db);
        ASSERT_TRUE(setup.exec(QStringLiteral(
            "CREATE TABLE BI_EMPLE (COD_EMPL INTEGER, NOM_EMPL TEXT, SUELDO REAL, FEC_INGR TEXT)")));
        // The rows are chosen for the searches below: the name of row 9 is itself hostile text,
        // row 11 holds a real percent sign, and both have a NULL date.
        ASSERT_TRUE(setup.exec(QStringLiteral("INSERT INTO BI_EMPLE VALUES (7, 'ANA', 1500.5, '2020-01-05 00:00:00.000'),"
                                              " (9, 'a''; DROP TABLE BI_EMPLE; --', 2100, NULL),"
                                              " (11, '50%', 10, NULL)")));

        // The clause brings its own space at each end, so the table name and ORDER BY are joined
        // without any. That holds only if at least one term remains; an empty clause would run the
        // two together.
        const auto rowsFor = [&](const QList<TQbeTerm>& terms) {
            QSqlQuery query(db);
            const QString sql = QStringLiteral("SELECT COD_EMPL FROM BI_EMPLE") + Build(terms)
                + QStringLiteral("ORDER BY COD_EMPL");
            EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << " " << query.lastError().text().toStdString();
            QList<int> codes;
            while (query.next())
                codes << query.value(0).toInt();
            return codes;
        };
        const auto text = [](TQbeOperator op, const char* value) {
            return QList<TQbeTerm>{{QStringLiteral("NOM_EMPL"), op, QString::fromUtf8(value)}};
        };

        // Had the quote closed the literal, 1=1 would return all three rows. The empty list shows
        // that the whole text was compared with the names.
        EXPECT_EQ(rowsFor(text(TQbeOperator::Igual, "x' OR 1=1 --")), QList<int>{});
        EXPECT_EQ(rowsFor(text(TQbeOperator::Igual, "' OR '1'='1")), QList<int>{});
        EXPECT_EQ(rowsFor(text(TQbeOperator::Igual, "a'; DROP TABLE BI_EMPLE; --")), QList<int>{9});
        // The escaped sign finds only '50%' in row 11; as a wildcard it would match all three
        // names.
        EXPECT_EQ(rowsFor(text(TQbeOperator::Contiene, "%")), QList<int>{11});
        EXPECT_EQ(rowsFor(text(TQbeOperator::Contiene, "DROP")), QList<int>{9});
        EXPECT_EQ(rowsFor({{QStringLiteral("COD_EMPL"), TQbeOperator::MayorIgual, QStringLiteral("9")}}),
                  (QList<int>{9, 11}));
        EXPECT_EQ(rowsFor({{QStringLiteral("FEC_INGR"), TQbeOperator::Igual, QStringLiteral("05/01/2020")}}),
                  QList<int>{7});
        EXPECT_EQ(rowsFor({{QStringLiteral("FEC_INGR"), TQbeOperator::EstaVacio, QString()}}), (QList<int>{9, 11}));

        QSqlQuery count(db);
        ASSERT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE")));
        ASSERT_TRUE(count.next());
        // Still the three rows inserted above, so no DROP inside a value was run.
        EXPECT_EQ(count.value(0).toInt(), 3);
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace
