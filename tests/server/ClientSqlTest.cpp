/*
 * Runs SQL texts as a client would send them and checks which ones the server executes, how it
 * describes the result columns and where it stops. A text goes through fetch() to a named provider
 * and comes back either as a RowSet or as an EDatabaseError, whose opening words tell a forbidden
 * text from a syntax error or an exceeded limit. RefusalOf() turns such an error into its message
 * for comparison. Tests on ServerTest run on both backends, while those on SqliteServerTest check
 * behaviour tied to SQLite, such as its function list and NULL in place of password columns.
 */
#include "platform/rtl/Exceptions.h"
#include "server/ReadLimits.h"
#include "server/SqlBackend.h"
#include "server/ZNmResceDmr.h"
#include "tests/server/ServerFixture.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <chrono>

namespace servertest {
namespace {

// The label is used in the failure trace. The message is a prefix, so an entry needs its own only
// when it is stopped for a reason other than being forbidden.
struct RefusedText {
    const char* what;
    QString sql;
    QString message = QStringLiteral("Consulta no permitida");  // how the refusal starts
};

// Texts every engine refuses.
QList<RefusedText> refusedEverywhere()
{
    // The later entries start like plain reads. A semicolon after a comment begins a second
    // statement, and WITH can introduce a DELETE or an UPDATE, so looking at the first word is not
    // enough to recognise a read.
    return {
        {"delete", QStringLiteral("DELETE FROM NM_RESCE")},
        {"update", QStringLiteral("UPDATE NM_RESCE SET VAL_RESE = 0")},
        {"insert", QStringLiteral("INSERT INTO NM_MRETI VALUES (1, '99', 'Nuevo')")},
        {"two statements", QStringLiteral("SELECT * FROM NM_RESCE; DELETE FROM NM_RESCE")},
        {"two reads", QStringLiteral("SELECT 1; SELECT 2")},
        {"drop", QStringLiteral("DROP TABLE NM_RESCE")},
        {"create", QStringLiteral("CREATE TABLE INTRUSO (A INTEGER)")},
        {"alter", QStringLiteral("ALTER TABLE NM_RESCE ADD COLUMN X INTEGER")},
        {"block comment hides a statement", QStringLiteral("SELECT 1 /* nada */; DELETE FROM NM_RESCE")},
        {"line comment hides a statement", QStringLiteral("SELECT 1 -- nada\r\n; DROP TABLE NM_RESCE")},
        {"with that deletes", QStringLiteral("WITH t AS (SELECT 1) DELETE FROM NM_RESCE")},
        {"with that updates", QStringLiteral("WITH t AS (SELECT 5 AS v) UPDATE NM_RESCE SET RMT_COCE = (SELECT v FROM t)")},
    };
}

// The path goes into the ATTACH text so that the test can check afterwards that no database file
// was created there.
QList<RefusedText> refusedOnSqlite(const QString& attachPath)
{
    return {
        {"replace", QStringLiteral("REPLACE INTO NM_MRETI VALUES (1, '3', 'Otro')")},
        {"pragma", QStringLiteral("PRAGMA journal_mode=DELETE")},
        {"pragma read", QStringLiteral("PRAGMA table_info(NM_RESCE)")},
        {"attach", QStringLiteral("ATTACH DATABASE '%1' AS otra").arg(attachPath)},
        {"transaction", QStringLiteral("BEGIN IMMEDIATE")},
        {"vacuum", QStringLiteral("VACUUM")},
    };
}

QList<RefusedText> refusedOnPostgres()
{
    // Several of these are reads in form but not in effect: a WITH or RETURNING that writes and
    // answers rows, a SELECT that locks rows, and a function that changes the role. The semicolon
    // inside the dollar quotes is plain text, but the one after them does separate two statements.
    // The sleep is the exception: it is allowed to start and ends at the time limit, hence its
    // different message.
    return {
        {"a write that answers rows", QStringLiteral("INSERT INTO NM_MRETI VALUES (1, '99', 'Nuevo') RETURNING *")},
        {"with that deletes and answers", QStringLiteral("WITH d AS (DELETE FROM NM_RESCE RETURNING *) SELECT * FROM d")},
        {"row locks", QStringLiteral("SELECT * FROM NM_RESCE FOR UPDATE")},
        {"transaction", QStringLiteral("START TRANSACTION")},
        {"set role", QStringLiteral("SET ROLE postgres")},
        {"role through a function", QStringLiteral("SELECT set_config('role', 'postgres', false)")},
        {"copy out", QStringLiteral("COPY NM_RESCE TO STDOUT")},
        {"copy in", QStringLiteral("COPY NM_MRETI FROM STDIN")},
        {"copy to a file", QStringLiteral("COPY NM_RESCE TO '/tmp/zelvar-copia'")},
        {"password hash", QStringLiteral("SELECT COD_USUA, PAS_HASH FROM GN_USUAR")},
        {"password hash in a star", QStringLiteral("SELECT * FROM GN_USUAR")},
        {"web service password", QStringLiteral("SELECT BDE_PASS FROM GN_WEBSE")},
        {"a parameter hides a statement", QStringLiteral("SELECT :a; DELETE FROM NM_RESCE")},
        {"dollar quotes hide nothing", QStringLiteral("SELECT $$;$$; DELETE FROM NM_RESCE")},
        {"server file", QStringLiteral("SELECT pg_read_file('/etc/passwd')")},
        {"past the timeout", QStringLiteral("SELECT pg_sleep(60)"), QStringLiteral("La consulta tardó más de")},
    };
}

TEST_P(ServerTest, ClientTextsThatAreNoSingleReadAreRefusedAndChangeNothing)
{
    // The variable is set only around login(), so the server starts with a limit of 300 ms and
    // pg_sleep(60) ends quickly. Removing it at once keeps the short limit away from servers that
    // later tests start in the same process.
    qputenv("ZELVAR_PG_STATEMENT_TIMEOUT_MS", "300");
    auto server = login();
    qunsetenv("ZELVAR_PG_STATEMENT_TIMEOUT_MS");
    const QString attachPath = dir_.filePath(QStringLiteral("otra.db"));
    QList<RefusedText> texts = refusedEverywhere();
    texts += onPostgres() ? refusedOnPostgres() : refusedOnSqlite(attachPath);
    const QString before = snapshot();
    // The same texts go to three providers, because the rule must hold wherever a client text is
    // accepted and not just at the general query provider.
    for (const char* provider : {"DtsPTemporal", "DtsPNmResce", "DtsPMreti"}) {
        for (const RefusedText& text : texts) {
            SCOPED_TRACE(std::string(provider) + ": " + text.what);
            try {
                // The parameter is passed with every text although only the one containing :a uses
                // it. Without it, that text could fail for a missing value before its second
                // statement is noticed.
                fetch(*server, QString::fromLatin1(provider), {{QStringLiteral("a"), zdb::ParamType::Integer, 1}},
                      text.sql);
                // ADD_FAILURE records the problem and lets the loop go on, so one run reports all
                // the texts that were wrongly executed.
                ADD_FAILURE() << "the text ran";
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.Message().startsWith(text.message)) << e.what();
            }
        }
    }
    // One comparison after the loops covers all texts and providers together.
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(attachPath));
    // The server still answers after the refusals.
    EXPECT_EQ(fetch(*server, QStringLiteral("DtsPNmResce"), {}, QStringLiteral("SELECT * FROM NM_RESCE")).rows.size(), 2);
}

TEST_P(ServerTest, LookupQueryWithJoinRunsWithItsDeclaredColumns)
{
    auto server = login();
    // The text keeps the mixed case and CRLF line ends of a client query. It ends inside its WHERE
    // clause, which lets the second fetch append another condition.
    const QString lookup = QStringLiteral(
        "select nro_cont,a.cod_empl,a.ape_empl,a.nom_empl,cod_inte \r\nfrom Bi_emple a,NM_contr b \r\n"
        " where a.cod_empr = 1\r\n and a.cod_empr = b.cod_empr \r\n and a.cod_empl = b.cod_empl and b.ind_acti = 'A'\r\n");
    const zdb::RowSet rows = fetch(*server, QStringLiteral("DtsPTemporal"), {}, lookup);
    // The types and sizes come from the table declarations: 12 for nro_cont, 25 for ape_empl and 6
    // for cod_inte, whatever the length of the values found.
    ASSERT_EQ(rows.columns.size(), 5);
    EXPECT_EQ(rows.columns.at(0).type, zdb::FieldType::String);
    EXPECT_EQ(rows.columns.at(0).size, 12);
    EXPECT_EQ(rows.columns.at(1).type, zdb::FieldType::Float);
    EXPECT_EQ(rows.columns.at(2).size, 25);
    EXPECT_EQ(rows.columns.at(4).size, 6);
    ASSERT_EQ(rows.rows.size(), 1) << "only the active contract of company 1";
    EXPECT_EQ(rows.rows.at(0).at(0).toString(), QStringLiteral("C-1"));
    ExpectValuesTyped(rows);

    // The condition 1=0 removes all rows, so column types taken from the values would have nothing
    // to go by.
    const zdb::RowSet none = fetch(*server, QStringLiteral("DtsPTemporal"), {}, lookup + QStringLiteral(" AND 1=0"));
    EXPECT_EQ(none.columns.size(), 5);
    EXPECT_EQ(none.columns.at(1).type, zdb::FieldType::Float) << "columns come from the declarations, not the rows";
    EXPECT_TRUE(none.rows.isEmpty());
}

// SQLite's built-in upper() changes ASCII letters only, so searches for accented names depend on a
// replacement. It must also keep NULL as NULL, turn a number into text and expand ß to SS.
TEST_F(SqliteServerTest, UpperFoldsEveryLetterOnTheReadAndWriteConnections)
{
    auto server = login();
    const zdb::RowSet rows = fetch(
        *server, QStringLiteral("DtsPTemporal"), {},
        QStringLiteral("SELECT upper('garcía lópez, ñandú, straße') AS T, upper(NULL) AS N, upper(12) AS I,"
                       " (SELECT COUNT(*) FROM BI_EMPLE WHERE upper(APE_EMPL) LIKE '%LÓPEZ%') AS L"));
    ASSERT_EQ(rows.rows.size(), 1);
    const QVariantList& row = rows.rows.at(0);
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("GARCÍA LÓPEZ, ÑANDÚ, STRASSE"));
    EXPECT_TRUE(row.at(1).isNull());
    EXPECT_EQ(row.at(2).toString(), QStringLiteral("12"));
    EXPECT_EQ(row.at(3).toInt(), 1);

    // SQL functions are registered per SQLite connection, so a replacement present on one is
    // unknown to another. This query runs directly on the fixture's connection to check that one
    // as well.
    QSqlQuery written(connection_->db());
    ASSERT_TRUE(written.exec(QStringLiteral("SELECT upper('pensión')")) && written.next());
    EXPECT_EQ(written.value(0).toString(), QStringLiteral("PENSIÓN"));
}

// A query-by-example filter wraps the lookup query: its columns keep their
// declared types, and conditions name its output columns unambiguously.
TEST_P(ServerTest, DerivedTableOverAJoinKeepsItsColumnsAndTakesConditions)
{
    auto server = login();
    const QString lookup = QStringLiteral(
        "select nro_cont,a.cod_empl,a.ape_empl from Bi_emple a,NM_contr b\r\n"
        " where a.cod_empr = 1 and a.cod_empr = b.cod_empr and a.cod_empl = b.cod_empl\r\n");
    // Both joined tables have a cod_empl, but the derived table exposes just one, so the outer
    // condition can name it without an alias. The lookup has no ind_acti condition this time,
    // which is why contract C-2 is found.
    const zdb::RowSet rows = fetch(*server, QStringLiteral("DtsPTemporal"), {},
                                   QStringLiteral("SELECT * FROM (\r\n") + lookup
                                       + QStringLiteral("\r\n) QBE WHERE COD_EMPL = 5002 "));
    ASSERT_EQ(rows.columns.size(), 3);
    EXPECT_EQ(rows.columns.at(0).size, 12);
    EXPECT_EQ(rows.columns.at(1).type, zdb::FieldType::Float);
    EXPECT_EQ(rows.columns.at(2).size, 25);
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.rows.at(0).at(0).toString(), QStringLiteral("C-2"));
}

TEST_P(ServerTest, ClientTextParametersAreBoundNeverSpliced)
{
    auto server = login();
    // The text writes :Empresa and :nombre while the parameters are called EMPRESA and NOMBRE, so
    // names must match regardless of case.
    const QString sql = QStringLiteral("SELECT COD_RETI,NOM_RETI FROM NM_MRETI\r\nWHERE COD_EMPR = :Empresa AND NOM_RETI <> :nombre\r\n");
    // The quote would end a string literal if the value were pasted into the text. Bound, it is
    // just a name that no row has, so both rows of company 1 differ from it and are returned.
    const QString hostile = QStringLiteral("x' OR 1=1; DELETE FROM NM_MRETI; --");
    const QString before = snapshot();
    const zdb::RowSet rows = fetch(*server, QStringLiteral("DtsPTemporal"),
                                   {{QStringLiteral("EMPRESA"), zdb::ParamType::SmallInt, 1},
                                    {QStringLiteral("NOMBRE"), zdb::ParamType::String, hostile}},
                                   sql);
    EXPECT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(snapshot(), before);
}

TEST_P(ServerTest, ExpressionColumnsTakeTheTypeOfTheirValues)
{
    auto server = login();
    // COUNT and MAX have no declared column behind them, so their type has to come from the value
    // itself, and the text size from its length.
    const zdb::RowSet rows = fetch(*server, QStringLiteral("DtsPTemporal"), {},
                                   QStringLiteral("SELECT COUNT(*) AS N, MAX(NOM_RETI) AS M FROM NM_MRETI"));
    ASSERT_EQ(rows.columns.size(), 2);
    EXPECT_EQ(rows.columns.at(0).type, zdb::FieldType::Integer);
    EXPECT_EQ(rows.rows.at(0).at(0).toInt(), 2);
    EXPECT_EQ(rows.columns.at(1).type, zdb::FieldType::String);
    EXPECT_EQ(rows.columns.at(1).size, 8);
}

TEST_P(ServerTest, SyntaxErrorsAreReportedAsQueryErrors)
{
    auto server = login();
    try {
        // A misspelt keyword must be reported as an error in the query and not as a forbidden one,
        // so that the user knows to correct the text.
        fetch(*server, QStringLiteral("DtsPTemporal"), {}, QStringLiteral("SELEC nada"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Error en la consulta"))) << e.what();
    }
}

TEST_F(SqliteServerTest, ClientTextsMayCallOnlyHarmlessFunctions)
{
    auto server = login();
    struct Refused {
        const char* what;
        QString sql;
    };
    // These are single reads, so the refusal has to come from the functions they call. The
    // subquery and the common table check that a call is found at any depth and not just in the
    // outer column list.
    const QList<Refused> refused = {
        {"extension loader", QStringLiteral("SELECT load_extension('libc.so.6')")},
        {"tokenizer pointer", QStringLiteral("SELECT fts3_tokenizer('simple')")},
        {"tokenizer in a subquery",
         QStringLiteral("SELECT * FROM NM_MRETI WHERE COD_RETI = (SELECT hex(fts3_tokenizer('porter')))")},
        {"pointer in a common table", QStringLiteral("WITH t AS (SELECT fts3_tokenizer('simple') AS p) SELECT * FROM t")},
        {"huge blob", QStringLiteral("SELECT zeroblob(900000000)")},
    };
    for (const Refused& text : refused) {
        SCOPED_TRACE(text.what);
        const QString message = RefusalOf([&] { fetch(*server, QStringLiteral("DtsPTemporal"), {}, text.sql); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Consulta no permitida: la función "))) << message.toStdString();
    }

    // The counterpart of the refusals: functions that ordinary queries need must keep working.
    // LIKE 're%' finds Renuncia because SQLite ignores the case of ASCII letters there.
    const zdb::RowSet rows = fetch(
        *server, QStringLiteral("DtsPTemporal"), {},
        QStringLiteral(
            "SELECT UPPER(NOM_RETI), LOWER(NOM_RETI), COALESCE(NULL, COD_RETI), IFNULL(NULL, 'x'), SUBSTR(NOM_RETI, 1, 3),"
            " TRIM('  a  '), LENGTH(NOM_RETI), ABS(-2), ROUND(2.567, 1), REPLACE(NOM_RETI, 'n', 'N'), INSTR(NOM_RETI, 'n'),"
            " NULLIF(COD_RETI, '4'), printf('%05d', COD_EMPR), CAST(COD_RETI AS INTEGER) + 1,"
            " strftime('%Y', date('2024-03-01')), (SELECT COUNT(*) FROM NM_MRETI), (SELECT SUM(COD_EMPR) FROM NM_MRETI),"
            " (SELECT MIN(COD_RETI) || MAX(COD_RETI) FROM NM_MRETI), (SELECT AVG(COD_EMPR) FROM NM_MRETI)"
            " FROM NM_MRETI WHERE NOM_RETI LIKE 're%' AND COD_EMPR = 1"));
    ASSERT_EQ(rows.rows.size(), 1);
    const QVariantList& row = rows.rows.at(0);
    // The values are compared as text in the order of the select list. For example, printf pads
    // company 1 to 00001, code 3 cast to a number plus one gives 4, the lowest and highest codes 3
    // and 4 join to 34, and the average 1.0 prints as 1.
    const QStringList expected = {"RENUNCIA", "renuncia", "3", "x", "Ren", "a", "8", "2", "2.6", "ReNuNcia", "3",
                                  "3", "00001", "4", "2024", "2", "2", "34", "1"};
    ASSERT_EQ(row.size(), expected.size());
    for (int i = 0; i < row.size(); ++i)
        EXPECT_EQ(row.at(i).toString(), expected.at(i)) << "column " << i;
}

TEST_F(SqliteServerTest, PasswordColumnsReadAsNullInEveryClientText)
{
    // The column is filled first, so that a NULL in the result can only come from the hiding and
    // not from an empty field.
    exec(QStringLiteral("UPDATE GN_WEBSE SET BDE_PASS = 'secreto'"));
    auto server = login();
    struct Case {
        const char* what;
        QString provider;
        QString sql;
        QList<zdb::Param> params;
        // Position of the password column in the result, counted from 0; it depends on the select
        // list, so SELECT * on GN_USUAR has it at 4.
        int hiddenColumn;
    };
    const QList<Case> cases = {
        {"user hashes", QStringLiteral("DtsPTemporal"), QStringLiteral("SELECT COD_USUA, PAS_HASH FROM GN_USUAR"), {}, 1},
        {"every column", QStringLiteral("DtsPTemporal"), QStringLiteral("SELECT * FROM GN_USUAR"), {}, 4},
        {"hash in an expression", QStringLiteral("DtsPTemporal"),
         QStringLiteral("SELECT COD_USUA, SUBSTR(PAS_HASH, 1, 10) FROM GN_USUAR"), {}, 1},
        {"service password", QStringLiteral("DtsPTemporal"), QStringLiteral("SELECT COD_EMPR, BDE_PASS FROM GN_WEBSE"),
         {}, 1},
        {"service provider", QStringLiteral("DtsPGnWebse"), QString(),
         {{QStringLiteral("P_COD_EMPR"), zdb::ParamType::SmallInt, 1}}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const zdb::RowSet rows = fetch(*server, c.provider, c.params, c.sql);
        // Without rows the loop below would check nothing and the case would pass for the wrong
        // reason.
        ASSERT_FALSE(rows.rows.isEmpty());
        for (const QVariantList& row : rows.rows) {
            EXPECT_TRUE(row.at(0).isValid()) << "other columns read as stored";
            EXPECT_FALSE(row.at(c.hiddenColumn).isValid()) << rows.columns.at(c.hiddenColumn).name.toStdString();
        }
    }
    // The condition sees NULL as well, and NULL LIKE anything is not true, so no user matches even
    // though the pattern describes the start of a stored hash.
    const zdb::RowSet matched = fetch(*server, QStringLiteral("DtsPTemporal"), {},
                                      QStringLiteral("SELECT COD_USUA FROM GN_USUAR WHERE PAS_HASH LIKE '$argon2%'"));
    EXPECT_TRUE(matched.rows.isEmpty()) << "a condition cannot probe the hash either";
}

TEST_F(SqliteServerTest, AClientTextStopsAtTheRowLimitAndAtTheTimeLimit)
{
    auto server = login();
    // The recursion yields the numbers from 1 up to the limit put in for %1, which gives an exact
    // row count without filling a table.
    const QString counting = QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n LIMIT %1) SELECT x FROM n");
    // Exactly the maximum number of rows is still delivered; one row more makes the whole query
    // fail instead of returning a shortened list.
    EXPECT_EQ(fetch(*server, QStringLiteral("DtsPTemporal"), {}, counting.arg(znmresce::kMaxReadRows)).rows.size(),
              znmresce::kMaxReadRows);
    const QString tooMany =
        RefusalOf([&] { fetch(*server, QStringLiteral("DtsPTemporal"), {}, counting.arg(znmresce::kMaxReadRows + 1)); });
    EXPECT_TRUE(tooMany.startsWith(QStringLiteral("La consulta devuelve más de 100000 filas"))) << tooMany.toStdString();
    // Each printf makes 10,000,000 characters and joining them doubles that. Only a length would
    // be returned, so the size limit must apply to values built during the query and not just to
    // results.
    const QString hugeValue = RefusalOf(
        [&] { fetch(*server, QStringLiteral("DtsPTemporal"), {}, QStringLiteral("SELECT length(printf('%.*c', 10000000, 'x') || printf('%.*c', 10000000, 'x'))")); });
    EXPECT_TRUE(hugeValue.contains(QStringLiteral("supera el tamaño admitido"))) << hugeValue.toStdString();

    using namespace std::chrono_literals;
    // A separate server on the same database gets a limit of 50 ms, so the endless query below is
    // cut off quickly.
    znmresce::ZNmResceDmr shortLimit(znmresce::OpenSqliteBackend(path_, {.readTimeLimit = 50ms}));
    // This recursion has no LIMIT, and COUNT would answer a single row only after it ended. The
    // row limit therefore cannot stop it, and the time limit has to.
    const QString endless = RefusalOf([&] {
        fetch(shortLimit, QStringLiteral("DtsPTemporal"), {},
              QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT COUNT(*) FROM n"));
    });
    EXPECT_TRUE(endless.startsWith(QStringLiteral("La consulta tardó más de"))) << endless.toStdString();
    // Cutting a query off must leave the connection usable, so the same server is asked again.
    EXPECT_EQ(fetch(shortLimit, QStringLiteral("DtsPMreti"), {}, QStringLiteral("SELECT * FROM NM_MRETI")).rows.size(), 2)
        << "the server answers the next query";
}

} // namespace
} // namespace servertest

namespace servertest {
namespace {

// Checks on both backends that the service provider's own query hides the password, which matters
// on PostgreSQL because a client text naming that column is refused there instead of reading NULL.
TEST_P(ServerTest, TheServiceProviderReadsItsPasswordAsNullAndAClientTextStopsAtTheRowLimit)
{
    exec(QStringLiteral("UPDATE GN_WEBSE SET BDE_PASS = 'secreto'"));
    auto server = login();
    const zdb::RowSet services =
        fetch(*server, QStringLiteral("DtsPGnWebse"), {{QStringLiteral("P_COD_EMPR"), zdb::ParamType::SmallInt, 1}});
    ASSERT_EQ(services.rows.size(), 1);
    EXPECT_EQ(services.columns.at(12).name, QStringLiteral("BDE_PASS"));
    EXPECT_FALSE(services.rows.at(0).at(12).isValid());
    // A filled neighbouring column shows that only the password is blanked and not the whole row.
    EXPECT_TRUE(services.rows.at(0).at(6).isValid()) << "other columns read as stored";

    // PostgreSQL has generate_series for producing numbered rows; SQLite gets the same sequence
    // from a recursive query. Both return exactly as many rows as the number put in for %1.
    const QString counting = onPostgres() ? QStringLiteral("SELECT x FROM generate_series(1, %1) AS n(x)")
                                          : QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1"
                                                           " FROM n LIMIT %1) SELECT x FROM n");
    EXPECT_EQ(fetch(*server, QStringLiteral("DtsPTemporal"), {}, counting.arg(znmresce::kMaxReadRows)).rows.size(),
              znmresce::kMaxReadRows);
    const QString tooMany =
        RefusalOf([&] { fetch(*server, QStringLiteral("DtsPTemporal"), {}, counting.arg(znmresce::kMaxReadRows + 1)); });
    EXPECT_TRUE(tooMany.startsWith(QStringLiteral("La consulta devuelve más de 100000 filas"))) << tooMany.toStdString();
}

} // namespace
} // namespace servertest
