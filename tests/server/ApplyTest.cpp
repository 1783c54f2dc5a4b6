/*
 * Sends inserts, edits and deletes of requests to the DtsPNmResce provider and checks both the
 * per-row answers and what the database holds afterwards. The helpers build a row image by
 * position, wrap it in a RowChange and pass it to apply(); storedRequest() then reads the row
 * back, and that image serves as the old values of the next change. A change is accepted only
 * while its old image still matches the stored row, so a test has to read again after each
 * successful edit. The snapshot() comparisons show that refused changes left the database as it
 * was.
 */
#include "server/DateText.h"
#include "tests/server/ServerFixture.h"

#include <QDateTime>
#include <QSqlQuery>
#include <limits>

namespace servertest {
namespace {

// The tests address columns by position in this list, for example 6 for FEC_RESE, 7 for RMT_COCE,
// 8 for VAL_RESE and 13 for OBS_ERVA. Rows fetched with SELECT * are paired with the same names,
// so the order must also match that of the table.
const QStringList kColumns = {"ACT_USUA", "ACT_HORA", "ACT_ESTA", "COD_EMPR", "COD_EMPL", "NRO_CONT", "FEC_RESE",
                              "RMT_COCE", "VAL_RESE", "COD_RETI", "FEC_EXPI", "EST_SOLI", "FEC_APRO", "OBS_ERVA",
                              "CAS_CONT"};

// Position 7, the sequence number, is 0, which asks the server to assign one. The invalid
// QVariants stand for NULL, and tests overwrite single positions to build their special cases.
QVariantList newRequest(int company, const QString& withdrawal)
{
    return {QStringLiteral("ADMIN"), QDateTime(QDate(2024, 5, 2), QTime(11, 15, 30, 250)), QStringLiteral("A"),
            company, 5001.0, QStringLiteral("C-1"), QVariant(), 0, 100.0, withdrawal, QVariant(),
            QStringLiteral("S"), QVariant(), QVariant(), QVariant()};
}

// An insert has no old image, so the third member stays empty and only the new values are filled.
zdb::RowChange insertOf(const QVariantList& values) { return {zdb::ChangeKind::Insert, kColumns, {}, values}; }

// The current row of the request, as the client holds it after a fetch.
QVariantList storedRequest(zdb::IAppServer& server, int sequence)
{
    // The search goes by sequence number alone, across companies. Where two companies share a
    // number, the first matching row is returned, so tests should ask for numbers that only one
    // company holds.
    const zdb::RowSet rows = server.provider(QStringLiteral("DtsPNmResce"))
                                 ->fetch({QStringLiteral("SELECT * FROM NM_RESCE ORDER BY RMT_COCE"), {}});
    for (const QVariantList& row : rows.rows)
        if (row.at(7).toInt() == sequence)
            return row;
    // An empty list means that no such row exists; callers check isEmpty() before using at().
    return {};
}

// The change carries two full rows that differ in one column. The old one is what the server
// compares with the stored row, so it must be passed exactly as it was fetched.
zdb::RowChange edit(const QVariantList& old, int column, const QVariant& value)
{
    QVariantList changed = old;
    changed[column] = value;
    return {zdb::ChangeKind::Update, kColumns, old, changed};
}

// The answers come back in the order of the changes, one for each, which is why the tests pick
// them by index.
QList<zdb::ApplyResult> applyTo(zdb::IAppServer& server, const QList<zdb::RowChange>& changes)
{
    return server.provider(QStringLiteral("DtsPNmResce"))->apply(changes);
}

// The fixture already holds requests 1 and 2 of company 1, so two inserts in one call get 3 and 4.
// Company 2 counts on its own and starts at 1.
TEST_P(ServerTest, InsertWithSequenceZeroGetsTheNextNumberOfItsCompany)
{
    auto server = login();
    const QList<zdb::ApplyResult> results =
        applyTo(*server, {insertOf(newRequest(1, "3")), insertOf(newRequest(1, "3")), insertOf(newRequest(2, "3"))});
    ASSERT_EQ(results.size(), 3);
    for (const zdb::ApplyResult& r : results)
        EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(results[0].assigned.value("RMT_COCE"), QVariant(3));
    EXPECT_EQ(results[1].assigned.value("RMT_COCE"), QVariant(4));
    EXPECT_EQ(results[2].assigned.value("RMT_COCE"), QVariant(1));

    // Number 4 belongs to company 1 only, so the lookup is unambiguous. The row shows that the 250
    // milliseconds survive storage and that a NULL date stays NULL.
    const QVariantList stored = storedRequest(*server, 4);
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.at(1).toDateTime(), QDateTime(QDate(2024, 5, 2), QTime(11, 15, 30, 250)));
    EXPECT_FALSE(stored.at(6).isValid());
    EXPECT_EQ(stored.at(9).toString(), QStringLiteral("3"));
}

// A delete is the reverse of an insert: the old image is filled and the new values stay empty.
zdb::RowChange deleteOf(const QVariantList& stored) { return {zdb::ChangeKind::Delete, kColumns, stored, {}}; }

// Posts a request of company 1 with sequence 0 and answers the number given.
int postWithSequenceZero(zdb::IAppServer& server)
{
    // If nothing was assigned the answer is -1, which matches none of the numbers the tests
    // expect. The check is an EXPECT because the ASSERT macros return without a value and cannot
    // be used in a function that returns an int.
    const zdb::ApplyResult result = applyTo(server, {insertOf(newRequest(1, "3"))}).at(0);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    return result.assigned.value("RMT_COCE", -1).toInt();
}

// Parameters: the backend, and whether the database was made before the
// server kept its counters.
class SequenceTest : public ServerFixture, public ::testing::WithParamInterface<std::tuple<Backend, bool>> {
protected:
    void SetUp() override { setUpOn(std::get<0>(GetParam())); }
};

// Deleting the newest request must not free its number. Taking the highest stored number plus one
// would give 3 again after request 3 is deleted, so the expected 4 proves that a separate counter
// is used.
TEST_P(SequenceTest, ASequenceNumberIsNeverGivenTwiceAlsoAfterTheHighestRequestIsDeleted)
{
    // The drop must come before login(), so that the server starts on a database that lacks the
    // counter table and still has to number correctly.
    if (std::get<1>(GetParam()))
        exec(QStringLiteral("DROP TABLE REQUEST_SEQUENCE"));
    auto server = login();
    EXPECT_EQ(postWithSequenceZero(*server), 3);
    ASSERT_TRUE(applyTo(*server, {deleteOf(storedRequest(*server, 3))}).at(0).ok);
    EXPECT_EQ(postWithSequenceZero(*server), 4) << "3 was given before";

    // A number chosen by the client also moves the counter. Once 40 has been inserted and deleted,
    // the highest request left is 4, yet the next number must be 41 and not 5.
    QVariantList given = newRequest(1, "4");
    given[7] = 40;
    ASSERT_TRUE(applyTo(*server, {insertOf(given)}).at(0).ok);
    ASSERT_TRUE(applyTo(*server, {deleteOf(storedRequest(*server, 40))}).at(0).ok);
    EXPECT_EQ(postWithSequenceZero(*server), 41) << "40 was held before";

    // The first server is destroyed before the second login, so nothing it kept in memory can
    // supply the next number. Only 1, 2 and 4 remain after 41 is deleted, and 42 can come only
    // from the stored counter.
    server.reset();
    auto again = login();
    ASSERT_TRUE(applyTo(*again, {deleteOf(storedRequest(*again, 41))}).at(0).ok);
    EXPECT_EQ(postWithSequenceZero(*again), 42) << "the counter is kept in the file";
}

INSTANTIATE_TEST_SUITE_P(Files, SequenceTest,
                         ::testing::Combine(::testing::Values(Backend::Sqlite, Backend::Postgres),
                                            ::testing::Values(false, true)),
                         [](const auto& info) {
                             // BackendName() takes a parameter info of its own, which is built
                             // here from the backend and the index. The suffix keeps the two
                             // variants of one backend apart, as test names must be unique within
                             // a suite.
                             return BackendName({std::get<0>(info.param), info.index}) +
                                    (std::get<1>(info.param) ? "MadeBeforeCounters" : "Current");
                         });

// The refused insert must leave the database unchanged. The accepted one reports nothing in
// assigned, because that map is for values the server chose and here the client's 40 was kept.
TEST_P(ServerTest, InsertWithAGivenSequenceKeepsItAndRefusesADuplicateKey)
{
    auto server = login();
    QVariantList values = newRequest(1, "4");
    values[7] = 2;  // the fixture already holds (1, 2, '4')
    const QString before = snapshot();
    const QList<zdb::ApplyResult> results = applyTo(*server, {insertOf(values)});
    EXPECT_FALSE(results.at(0).ok);
    EXPECT_TRUE(results.at(0).error.contains(QStringLiteral("Ya existe"))) << results.at(0).error.toStdString();
    EXPECT_EQ(snapshot(), before);

    values[7] = 40;
    const QList<zdb::ApplyResult> kept = applyTo(*server, {insertOf(values)});
    EXPECT_TRUE(kept.at(0).ok);
    EXPECT_TRUE(kept.at(0).assigned.isEmpty());
    EXPECT_FALSE(storedRequest(*server, 40).isEmpty());
}

TEST_P(ServerTest, UpdateAndDeleteOfARowChangedByAnotherServerAreRefused)
{
    auto first = login();
    auto second = login(QStringLiteral("consulta"), kViewerPassword);
    // Both images are read before anyone writes, so seenByBoth becomes outdated as soon as the
    // first session changes the row.
    const QVariantList seenByBoth = storedRequest(*first, 1);
    const QVariantList seenWithNulls = storedRequest(*second, 2);

    const zdb::ApplyResult mine = applyTo(*first, {edit(seenByBoth, 8, 999.0)}).at(0);
    ASSERT_TRUE(mine.ok) << mine.error.toStdString();

    const QString afterFirst = snapshot();
    // This edit touches column 13 while the other session changed column 8. It is still refused,
    // so the comparison covers the whole old image and not just the edited column.
    const zdb::ApplyResult stale = applyTo(*second, {edit(seenByBoth, 13, QStringLiteral("Otra"))}).at(0);
    EXPECT_FALSE(stale.ok);
    EXPECT_TRUE(stale.error.contains(QStringLiteral("otro usuario"))) << stale.error.toStdString();
    const zdb::ApplyResult staleDelete =
        applyTo(*second, {{zdb::ChangeKind::Delete, kColumns, seenByBoth, {}}}).at(0);
    EXPECT_FALSE(staleDelete.ok);
    EXPECT_EQ(snapshot(), afterFirst);
    EXPECT_EQ(storedRequest(*second, 1).at(8).toDouble(), 999.0);

    // NULL originals match NULL: the row with empty columns can be edited and deleted.
    const zdb::ApplyResult nullsMatch = applyTo(*second, {edit(seenWithNulls, 8, 5.0)}).at(0);
    EXPECT_TRUE(nullsMatch.ok) << nullsMatch.error.toStdString();
    // The row has to be read again, since the edit just made set column 8 to 5.0 and the earlier
    // image would no longer match.
    const QVariantList current = storedRequest(*first, 2);
    EXPECT_TRUE(applyTo(*first, {{zdb::ChangeKind::Delete, kColumns, current, {}}}).at(0).ok);
    // Repeating the same delete finds no row any more, and that counts as a refusal instead of a
    // silent success.
    const zdb::ApplyResult gone = applyTo(*second, {{zdb::ChangeKind::Delete, kColumns, current, {}}}).at(0);
    EXPECT_FALSE(gone.ok);
    EXPECT_TRUE(storedRequest(*first, 2).isEmpty());
}

TEST_P(ServerTest, RefusedRowsChangeNothingAndDoNotStopTheOthers)
{
    auto server = login();
    const QVariantList first = storedRequest(*server, 1);
    QVariantList unknownColumn = newRequest(1, "3");
    // The values of this row are acceptable; only the name of column 13 is replaced by SQL text,
    // so the refusal must come from checking names against the known columns.
    zdb::RowChange withUnknown = insertOf(unknownColumn);
    withUnknown.columns[13] = QStringLiteral("OBS_ERVA = 1; DROP TABLE NM_RESCE; --");
    QVariantList badDate = newRequest(1, "3");
    badDate[6] = QStringLiteral("no es fecha");
    // Matches both fixture rows: must not touch either.
    const zdb::RowChange broad{zdb::ChangeKind::Update, {"COD_EMPR"}, {1}, {2}};
    QVariantList missingCompany = newRequest(1, "3");
    // Without a company there is neither a complete key nor a counter to take the sequence number
    // from.
    missingCompany[3] = QVariant();

    const QString before = snapshot();
    const QList<zdb::ApplyResult> refused =
        applyTo(*server, {withUnknown, insertOf(badDate), broad, insertOf(missingCompany)});
    ASSERT_EQ(refused.size(), 4);
    for (const zdb::ApplyResult& r : refused) {
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.assigned.isEmpty());
    }
    EXPECT_EQ(snapshot(), before);

    // The refused change stands between two good ones, so the results show that both the row
    // before it and the row after it go through.
    const QList<zdb::ApplyResult> mixed =
        applyTo(*server, {edit(first, 11, QStringLiteral("A")), broad, insertOf(newRequest(1, "4"))});
    EXPECT_TRUE(mixed.at(0).ok);
    EXPECT_FALSE(mixed.at(1).ok);
    EXPECT_TRUE(mixed.at(2).ok);
    EXPECT_EQ(storedRequest(*server, 1).at(11).toString(), QStringLiteral("A"));
    // The broad update would have moved the fixture rows to company 2; request 2 is still in
    // company 1.
    EXPECT_EQ(storedRequest(*server, 2).at(3).toInt(), 1);
}

TEST_P(ServerTest, ValuesAtTheLimitsAreStoredAndTheListStillOpens)
{
    auto server = login();
    // These values sit exactly on the accepted edge: the years 1 and 9999, the largest signed
    // 32-bit integer and 255 characters of text. The letter ñ takes two bytes in UTF-8, so a limit
    // counted in UTF-8 bytes would wrongly refuse the text.
    QVariantList limits = newRequest(1, "3");
    limits[6] = QDateTime(QDate(1, 1, 1), QTime(0, 0));
    limits[10] = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999));
    limits[14] = 2147483647;
    limits[13] = QString(255, QChar(u'\u00F1'));
    const zdb::ApplyResult stored = applyTo(*server, {insertOf(limits)}).at(0);
    ASSERT_TRUE(stored.ok) << stored.error.toStdString();

    struct Case {
        int column;
        QVariant value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Each case spoils one column of an otherwise valid row. Company 40000 exceeds the 16-bit
    // maximum of 32767, 3000000000 exceeds the 32-bit maximum of 2147483647, the long text has 256
    // characters where 255 are accepted, and the contract number has 13 where its column takes 12.
    const QList<Case> beyond = {
        {6, QDateTime(QDate(10000, 1, 1), QTime(0, 0))},
        {6, QDateTime(QDate(-5, 1, 1), QTime(0, 0))},
        {10, QStringLiteral("10000-01-01 00:00:00.000")},
        {8, std::numeric_limits<double>::quiet_NaN()},
        {8, inf},
        {4, -inf},
        {3, 40000},
        {14, QVariant::fromValue(qint64(3000000000))},
        {14, 1e10},
        {13, QStringLiteral("Observación 😀")},
        {13, QString(256, QChar(u'a'))},
        {5, QStringLiteral("C-1234567890X")},
    };
    const QString before = snapshot();
    for (const Case& c : beyond) {
        QVariantList values = newRequest(1, "3");
        values[c.column] = c.value;
        const zdb::ApplyResult refused = applyTo(*server, {insertOf(values)}).at(0);
        EXPECT_FALSE(refused.ok) << kColumns.at(c.column).toStdString() << " " << c.value.toString().toStdString();
        // The message must contain the column name, so the user can tell which field to correct.
        EXPECT_TRUE(refused.error.contains(kColumns.at(c.column))) << refused.error.toStdString();
    }
    EXPECT_EQ(snapshot(), before);

    // Reading after the refusals checks that the edge values come back unchanged and that the list
    // can still be fetched with them in it.
    const QVariantList read = storedRequest(*server, stored.assigned.value("RMT_COCE").toInt());
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read.at(6).toDateTime(), limits.at(6).toDateTime());
    EXPECT_EQ(read.at(10).toDateTime(), limits.at(10).toDateTime());
    EXPECT_EQ(read.at(13).toString(), limits.at(13).toString());
}

// Stored text forms of dates: SQLite files keep dates as text.
class StoredForms : public SqliteServerTest {
protected:
    // The stored text of one column of the request with that sequence number.
    QString storedText(const QString& column, int sequence)
    {
        // A placeholder cannot stand for a column name, so the name is inserted into the text
        // while the sequence number is bound.
        return storedValue(QStringLiteral("SELECT %1 FROM NM_RESCE WHERE RMT_COCE = ?").arg(column), {sequence})
            .toString();
    }
};

TEST_F(StoredForms, StoredDatesInEveryFormTheServerReadsCanBeEditedAndDeleted)
{
    auto server = login();
    for (const char* form : {"2024-03-01", "2024-03-01 10:00:00", "2024-03-01T10:00:00", "2024-03-01T10:00:00.000",
                             "2024-03-01 10:00:00.000"}) {
        exec(QStringLiteral("UPDATE NM_RESCE SET FEC_RESE = ?, ACT_HORA = ? WHERE RMT_COCE = 1"),
             {QString::fromLatin1(form), QString::fromLatin1(form)});
        // The image is read again in each round, because both the stored date form and the value
        // in column 8 have changed since the last one.
        const QVariantList seen = storedRequest(*server, 1);
        const zdb::ApplyResult edited = applyTo(*server, {edit(seen, 8, seen.at(8).toDouble() + 1)}).at(0);
        EXPECT_TRUE(edited.ok) << form << ": " << edited.error.toStdString();
        // The edit changed only the amount, so the date must keep the exact text it had. A server
        // that wrote back every column would turn 2024-03-01 into its own long form.
        EXPECT_EQ(storedText(QStringLiteral("FEC_RESE"), 1), QString::fromLatin1(form));
    }
    const QVariantList seen = storedRequest(*server, 1);
    // Once the date itself is edited, it is written in the full form with milliseconds, whatever
    // form was there before.
    const zdb::ApplyResult moved = applyTo(*server, {edit(seen, 6, QDateTime(QDate(2024, 4, 2), QTime(0, 0)))}).at(0);
    EXPECT_TRUE(moved.ok) << moved.error.toStdString();
    EXPECT_EQ(storedText(QStringLiteral("FEC_RESE"), 1), QStringLiteral("2024-04-02 00:00:00.000"));
    const zdb::ApplyResult removed =
        applyTo(*server, {{zdb::ChangeKind::Delete, kColumns, storedRequest(*server, 1), {}}}).at(0);
    EXPECT_TRUE(removed.ok) << removed.error.toStdString();
    EXPECT_TRUE(storedRequest(*server, 1).isEmpty());
}

TEST_F(StoredForms, AnUnreadableStoredDateReadsAsEmptyIsNamedOnceAndStaysAsStored)
{
    // One value looks like a date but lies past the year 9999, the other is no date at all. They
    // are written directly, since the server would refuse them in a change.
    exec(QStringLiteral("UPDATE NM_RESCE SET FEC_EXPI = '10000-01-01 00:00:00.000', FEC_APRO = 'pronto'"
                        " WHERE RMT_COCE = 1"));
    auto server = login();
    const zdb::RowSet rows = server->provider(QStringLiteral("DtsPNmResce"))
                                 ->fetch({QStringLiteral("SELECT * FROM NM_RESCE ORDER BY RMT_COCE"), {}});
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_FALSE(rows.rows.at(0).at(10).isValid());
    EXPECT_FALSE(rows.rows.at(0).at(12).isValid());
    EXPECT_EQ(rows.rows.at(0).at(6).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // One notice is expected for each unreadable value, so two for this row, and the first
    // identifies the row by its key columns.
    ASSERT_EQ(rows.notices.size(), 2) << rows.notices.join('\n').toStdString();
    EXPECT_EQ(rows.notices.at(0), QStringLiteral(
        "La fila con COD_EMPR 1, RMT_COCE 1, COD_RETI 3 tiene en la columna FEC_EXPI un valor guardado que no se "
        "puede leer: se muestra vacío y se conserva tal como está mientras no se cambie ese campo."));
    EXPECT_TRUE(rows.notices.at(1).contains(QStringLiteral("FEC_APRO")));

    // The old image holds empty values where the database has text. The edit must still match the
    // row, and the unreadable texts must survive it.
    const QVariantList seen = rows.rows.at(0);
    const zdb::ApplyResult edited = applyTo(*server, {edit(seen, 13, QStringLiteral("Revisada"))}).at(0);
    EXPECT_TRUE(edited.ok) << edited.error.toStdString();
    EXPECT_EQ(storedText(QStringLiteral("FEC_EXPI"), 1), QStringLiteral("10000-01-01 00:00:00.000"));
    EXPECT_EQ(storedText(QStringLiteral("FEC_APRO"), 1), QStringLiteral("pronto"));
    EXPECT_EQ(storedText(QStringLiteral("OBS_ERVA"), 1), QStringLiteral("Revisada"));

    const QVariantList now = storedRequest(*server, 1);
    // Giving FEC_EXPI a new date replaces its unreadable text, while FEC_APRO, which was not
    // edited, keeps its own.
    const zdb::ApplyResult mended = applyTo(*server, {edit(now, 10, QDateTime(QDate(2025, 1, 1), QTime(0, 0)))}).at(0);
    EXPECT_TRUE(mended.ok) << mended.error.toStdString();
    EXPECT_EQ(storedText(QStringLiteral("FEC_EXPI"), 1), QStringLiteral("2025-01-01 00:00:00.000"));
    EXPECT_EQ(storedText(QStringLiteral("FEC_APRO"), 1), QStringLiteral("pronto"));
}

TEST_P(ServerTest, OnlyTheRequestProviderTakesChanges)
{
    auto server = login();
    const QString before = snapshot();
    // On a provider that took changes, this delete would name rows by company alone. Sending it
    // twice checks that a refusal still gives one result per change.
    const zdb::RowChange change{zdb::ChangeKind::Delete, {"COD_EMPR"}, {1}, {}};
    const QList<zdb::ApplyResult> results = server->provider(QStringLiteral("DtsPMreti"))->apply({change, change});
    ASSERT_EQ(results.size(), 2);
    EXPECT_FALSE(results.at(0).ok);
    EXPECT_TRUE(results.at(0).error.contains(QStringLiteral("DtsPMreti")));
    EXPECT_EQ(snapshot(), before);
}

} // namespace
} // namespace servertest
