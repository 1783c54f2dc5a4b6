// PostgreSQL ends the server's connections (an administrator, a restart, a
// network cut): the next call opens them again; a read is answered as if
// nothing happened, a row whose transaction was under way when its
// connection went is refused with a message saying so and leaves nothing
// behind, and the next post goes through.

#include "server/PostgresConnection.h"
#include "tests/server/ServerFixture.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <thread>

namespace servertest {
namespace {

constexpr int kEndWaitMs = 10000;          // pg_terminate_backend waits that long for the backend to end
constexpr int kWaitingBoundMs = 60000;     // a post not blocked by then has failed the test

const QString kAll = QStringLiteral("SELECT * FROM NM_RESCE ORDER BY RMT_COCE");
const QString kServerSessions =
    QStringLiteral("datname = current_database() AND application_name = 'znmresce' AND pid <> pg_backend_pid()");

class DroppedConnectionTest : public ServerFixture {
protected:
    void SetUp() override { setUpOn(Backend::Postgres); }

    // Ends the backends `condition` picks (besides the fixture's own) and
    // waits until they are gone; answers how many there were.
    int endSessions(const QString& condition)
    {
        QSqlQuery query(connection_->db());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT count(*) FILTER (WHERE pg_terminate_backend(pid, %1))"
                                              " FROM pg_stat_activity WHERE %2")
                                   .arg(kEndWaitMs)
                                   .arg(condition)))
            << query.lastError().text().toStdString();
        return query.next() ? query.value(0).toInt() : 0;
    }

    // Once a server session waits for a lock, ends it; answers how many
    // sessions that ended. Runs on a connection of its own.
    int endBlockedSession()
    {
        znmresce::SqlConnection watcher = znmresce::OpenPostgres(path_);
        const QDeadlineTimer bound(kWaitingBoundMs);
        while (!bound.hasExpired()) {
            QSqlQuery query(watcher.db());
            if (query.exec(QStringLiteral("SELECT count(CASE WHEN pg_terminate_backend(pid, %1) THEN 1 END)"
                                          " FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND %2")
                               .arg(kEndWaitMs)
                               .arg(kServerSessions)) &&
                query.next() && query.value(0).toInt() > 0)
                return query.value(0).toInt();
        }
        return 0;
    }

    static zdb::RowChange newRequest(const QString& note)
    {
        return {zdb::ChangeKind::Insert,
                {"ACT_USUA", "COD_EMPR", "COD_EMPL", "NRO_CONT", "RMT_COCE", "COD_RETI", "EST_SOLI", "OBS_ERVA"},
                {},
                {QStringLiteral("ADMIN"), 1, 5001.0, QStringLiteral("C-1"), 0, QStringLiteral("3"),
                 QStringLiteral("S"), note}};
    }

    static zdb::ApplyResult post(zdb::IAppServer& server, const zdb::RowChange& change)
    {
        const QList<zdb::ApplyResult> results = server.provider(QStringLiteral("DtsPNmResce"))->apply({change});
        return results.size() == 1 ? results.first() : zdb::ApplyResult{false, QStringLiteral("no answer"), {}};
    }
};

TEST_F(DroppedConnectionTest, ReadsAfterTheConnectionsWereEndedAreAnsweredAndPostsGoThrough)
{
    auto server = login();
    auto other = login();
    const QList<zdb::Param> company{{QStringLiteral("COD_EMPR"), zdb::ParamType::SmallInt, 1}};
    auto answers = [&] {  // the note, every request's note, the company's name
        QVariantList note{QStringLiteral("FrmNmResce"), QStringLiteral("1-5001"), QVariant()};
        server->invoke(QStringLiteral("LeerNota"), note);
        QStringList lines{note.at(2).toString()};
        for (const QVariantList& row : fetch(*server, QStringLiteral("DtsPNmResce"), {}, kAll).rows)
            lines << row.at(13).toString();
        lines << fetch(*server, QStringLiteral("DtsPGnEmpre"), company).rows.first().at(1).toString();
        return lines;
    };
    QVariantList saved{QStringLiteral("FrmNmResce"), QStringLiteral("1-5001"), QStringLiteral("nota guardada")};
    server->invoke(QStringLiteral("GuardarNota"), saved);
    ASSERT_EQ(answers().first(), QStringLiteral("nota guardada"));

    const struct {
        const char* who;
        std::function<int()> endConnections;
        int ended;
    } cases[] = {
        // the cluster's owner ends every connection of both sessions
        {"administrator", [&] { return endSessions(kServerSessions); }, 4},
        // client SQL of the other session ends this session's reader: both
        // connect as the one reader role, which may end its own sessions
        {"another client's SQL",
         [&] {
             return fetch(*other, QStringLiteral("DtsPNmResce"), {},
                          QStringLiteral("SELECT count(CASE WHEN pg_terminate_backend(pid, %1) THEN 1 END) AS N"
                                         " FROM pg_stat_activity WHERE datname = current_database()"
                                         " AND usename = 'znmresce_consulta' AND pid <> pg_backend_pid()")
                              .arg(kEndWaitMs))
                 .rows.first()
                 .first()
                 .toInt();
         },
         1},
    };
    for (const auto& c : cases) {
        const QStringList before = answers();
        EXPECT_EQ(c.endConnections(), c.ended) << c.who;
        EXPECT_EQ(answers(), before) << c.who << ": every read is answered on new connections";
        zdb::RowChange change = newRequest(QString::fromLatin1(c.who));
        const zdb::ApplyResult result = post(*server, change);
        EXPECT_TRUE(result.ok) << c.who << ": " << result.error.toStdString();
    }
    EXPECT_EQ(storedValue(QStringLiteral("SELECT count(*) FROM NM_RESCE WHERE OBS_ERVA IN (?, ?)"),
                          {QStringLiteral("administrator"), QStringLiteral("another client's SQL")})
                  .toInt(),
              2);
}

TEST_F(DroppedConnectionTest, APostWhoseConnectionEndsMidwayLeavesNothingAndTheNextPostWorks)
{
    auto server = login();
    ASSERT_TRUE(post(*server, newRequest(QStringLiteral("antes"))).ok);
    const QString before = snapshot();

    // The table lock lets the post take its sequence number and then stops it
    // at its INSERT, inside its transaction, until its connection is ended.
    exec(QStringLiteral("BEGIN"));
    exec(QStringLiteral("LOCK TABLE NM_RESCE IN EXCLUSIVE MODE"));
    int ended = 0;
    std::thread watcher([&] { ended = endBlockedSession(); });
    const zdb::ApplyResult inFlight = post(*server, newRequest(QStringLiteral("en vuelo")));
    watcher.join();
    exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(ended, 1);

    EXPECT_FALSE(inFlight.ok);
    EXPECT_EQ(inFlight.error, QStringLiteral("No se pudo guardar la solicitud: se perdió la conexión con la base de "
                                             "datos y la solicitud no se guardó. Vuelva a intentarlo."));
    EXPECT_EQ(snapshot(), before) << "neither the row nor its sequence number";

    const zdb::ApplyResult next = post(*server, newRequest(QStringLiteral("después")));
    ASSERT_TRUE(next.ok) << next.error.toStdString();
    EXPECT_EQ(next.assigned.value(QStringLiteral("RMT_COCE")).toInt(), 4) << "the number the lost post did not keep";
    EXPECT_EQ(storedValue(QStringLiteral("SELECT OBS_ERVA FROM NM_RESCE WHERE RMT_COCE = 4")).toString(),
              QStringLiteral("después"));
}

} // namespace
} // namespace servertest
