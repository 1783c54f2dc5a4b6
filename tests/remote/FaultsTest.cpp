// A remote server that is too slow or goes away: the client says so in
// Spanish, keeps working once the server is back, and nothing acknowledged
// is lost.

#include "platform/rtl/Exceptions.h"
#include "platform/transport/ServerListener.h"
#include "server/SqlConnection.h"
#include "tests/remote/RemoteFixture.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace remotetest {
namespace {

using namespace std::chrono_literals;

const QString kAll = QStringLiteral("SELECT * FROM NM_RESCE ORDER BY RMT_COCE");

// After the deadline the same session must still answer, so the abandoned query may not block the
// calls that follow it.
TEST_F(RemoteTest, QueryPastItsDeadlineGivesItsMessageAndTheServerStaysUsable)
{
    ztransport::ClientOptions shortDeadline;
    // The expected message quotes this number, so the two have to change together.
    shortDeadline.callDeadline = 300ms;
    auto server = remoteLogin(QStringLiteral("ADMIN"), servertest::kAdminPassword, shortDeadline);
    // The recursion has no end condition, so the count never finishes by itself and the deadline
    // is sure to pass, however fast the machine is.
    const QString endless = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n");
    const Outcome slow = OutcomeOf([&] { fetch(*server, QStringLiteral("DtsPNmResce"), {}, endless); });
    EXPECT_EQ(slow.kind, typeid(EDatabaseError).name());
    EXPECT_EQ(slow.message, QStringLiteral("Sin conexión con el servidor %1: la operación superó su tiempo límite de "
                                           "300 ms")
                                .arg(server_->address()));
    EXPECT_EQ(fetch(*server, QStringLiteral("DtsPNmResce"), {}, kAll).rows.size(), 2)
        << "the same session answers the next call";
}

// One new request with the note, posted through the server; the sequence
// number it was given, or the server's refusal.
struct Posted {
    int sequence = 0;
    QString refusal;
};
// Sends one insert through the provider. RMT_COCE goes out as 0 and the number the server gives
// the row is read back from the result's assigned values. A refusal, or a result list without
// exactly one entry, comes back as a text beginning with "refused: ", so an empty refusal means
// the row was accepted. A lost connection is not caught here and reaches the caller as an
// exception.
Posted InsertRequest(zdb::IAppServer& server, const QString& note)
{
    const QStringList columns{"ACT_USUA", "COD_EMPR", "COD_EMPL", "NRO_CONT", "RMT_COCE", "COD_RETI", "EST_SOLI",
                              "OBS_ERVA"};
    const QVariantList values{QStringLiteral("ADMIN"), 1, 5001.0, QStringLiteral("C-1"), 0, QStringLiteral("3"),
                              QStringLiteral("S"), note};
    const QList<zdb::ApplyResult> results =
        server.provider(QStringLiteral("DtsPNmResce"))->apply({{zdb::ChangeKind::Insert, columns, {}, values}});
    if (results.size() != 1 || !results[0].ok)
        return {0, QStringLiteral("refused: ") + (results.isEmpty() ? QString() : results[0].error)};
    return {results[0].assigned.value(QStringLiteral("RMT_COCE")).toInt(), {}};
}

// The user of a post that went past its deadline is told it was not saved:
// the server, which got the lock it waited for only later, does not save it
// either, and the same post sent again is stored once.
TEST_F(RemoteTest, APostPastItsDeadlineIsNotStoredAndPostedAgainIsStoredOnce)
{
    ztransport::ClientOptions shortDeadline;
    shortDeadline.callDeadline = 300ms;
    auto server = remoteLogin(QStringLiteral("ADMIN"), servertest::kAdminPassword, shortDeadline);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the server's insert has to wait while
    // the client's 300 ms run out.
    exec(QStringLiteral("BEGIN IMMEDIATE"));  // another writer holds the file
    const Outcome late = OutcomeOf([&] { InsertRequest(*server, QStringLiteral("a destiempo")); });
    // Frees the lock only after the client has given up, which gives the server its chance to
    // store the late post.
    exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(late.message, QStringLiteral("Sin conexión con el servidor %1: la operación superó su tiempo límite de "
                                           "300 ms")
                                .arg(server_->address()));
    // Stopping before the count matters: while the server might still be working on the post, a
    // count of 0 would prove nothing.
    ASSERT_EQ(server_->stop(), 0) << "the stop waits for the post the server was still serving";
    const QString stored = QStringLiteral("SELECT count(*) FROM NM_RESCE WHERE OBS_ERVA = 'a destiempo'");
    EXPECT_EQ(storedValue(stored).toInt(), 0) << "the post its user was told failed was saved";

    server_->restart();
    // The same client object is used across the restart, so this also needs it to reach the new
    // server by itself. The count of 1 then shows that only the second post was stored.
    ASSERT_EQ(InsertRequest(*server, QStringLiteral("a destiempo")).refusal, QString());
    EXPECT_EQ(storedValue(stored).toInt(), 1);
}

// Posts from another thread until the server is killed under them.
class Poster {
public:
    // The thread starts in the constructor and uses the mutex, the condition and both results at
    // once. Members are built in declaration order, so thread_ has to stay the last one.
    explicit Poster(zdb::IAppServer& server) : server_(server), thread_([this] { run(); }) {}
    ~Poster() { thread_.join(); }
    void waitForAcknowledged(int count)
    {
        // Also wakes on a failure; otherwise a server that refused a post before the count was
        // reached would leave the test waiting forever.
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return int(acknowledged_.size()) >= count || !failure_.isEmpty(); });
    }
    QList<int> acknowledged()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return acknowledged_;
    }
    QString failure()
    {
        // Waits for the posting loop to end, which happens only after a failure, so call it once
        // the server is gone. After the join no other thread touches failure_, so it is read
        // without the lock. The empty thread put in its place gives the destructor something to
        // join, since joining a thread twice is an error.
        thread_.join();
        thread_ = std::thread([] {});
        return failure_;
    }

private:
    // Posts one row at a time and records each answer before sending the next, so at most one post
    // is unanswered whenever the server dies. The first refusal or exception ends the loop.
    void run()
    {
        for (int i = 0;; ++i) {
            try {
                const Posted posted = InsertRequest(server_, QStringLiteral("envío %1").arg(i));
                const std::lock_guard<std::mutex> lock(mutex_);
                if (posted.refusal.isEmpty())
                    acknowledged_.append(posted.sequence);
                else
                    failure_ = posted.refusal;
            } catch (const Exception& e) {
                const std::lock_guard<std::mutex> lock(mutex_);
                failure_ = e.Message();
            }
            changed_.notify_all();
            // The lock taken above was released at the end of its block, before the notification.
            // That is needed because a std::mutex cannot be locked again by the thread that holds
            // it.
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!failure_.isEmpty())
                return;
        }
    }

    zdb::IAppServer& server_;
    std::mutex mutex_;
    std::condition_variable changed_;
    QList<int> acknowledged_;
    QString failure_;
    std::thread thread_;
};

// Compares what the client was told with what the file holds after the kill. Every acknowledged
// number must be stored, and the file may hold one row more, because the server can save a post
// and die before answering: with 20 acknowledged, 20 or 21 stored rows are right.
TEST_F(RemoteTest, ServerKilledDuringPostsLosesNoAcknowledgedRowAndTheClientReconnectsAfterRestart)
{
    auto server = remoteLogin();
    QList<int> acknowledged;
    QString failure;
    {
        Poster poster(*server);
        poster.waitForAcknowledged(20);
        server_->kill();
        // Asked for before the acknowledged list, because it waits for the thread to end and so
        // makes that list final.
        failure = poster.failure();
        acknowledged = poster.acknowledged();
    }
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Sin conexión con el servidor %1: ").arg(server_->address())))
        << failure.toStdString();
    ASSERT_GE(acknowledged.size(), 20);

    QSqlQuery rows(connection_->db());
    ASSERT_TRUE(rows.exec(QStringLiteral("SELECT RMT_COCE, OBS_ERVA, COD_RETI FROM NM_RESCE WHERE OBS_ERVA LIKE 'envío %'"
                                         " ORDER BY RMT_COCE")));
    QList<int> stored;
    while (rows.next()) {
        stored.append(rows.value(0).toInt());
        // Each post sent 3 as its COD_RETI, so another value here would mean a row that was only
        // partly written.
        EXPECT_EQ(rows.value(2).toString(), QStringLiteral("3")) << "whole rows only";
    }
    for (int sequence : acknowledged)
        EXPECT_TRUE(stored.contains(sequence)) << "acknowledged post " << sequence << " is stored";
    EXPECT_LE(stored.size(), acknowledged.size() + 1) << "at most the post in flight went in unacknowledged";

    server_->restart();
    EXPECT_EQ(fetch(*server, QStringLiteral("DtsPGnEmpresas"), {}).rows.size(), 2)
        << "the next call logs in again by itself";
}

// The notes of the requests stored in the file, read by a program of its
// own (as a copy or a report would), which then closes the file again.
std::string NotesReadByAnotherProgram(const QString& path, const QString& pattern)
{
    // A connection of its own, closed when the function returns. The query is declared after it
    // and so is destroyed first, before the connection it uses.
    znmresce::SqlConnection reader(QStringLiteral("QSQLITE"));
    reader.db().setDatabaseName(path);
    EXPECT_TRUE(reader.db().open());
    QSqlQuery rows(reader.db());
    EXPECT_TRUE(rows.prepare(QStringLiteral("SELECT OBS_ERVA FROM NM_RESCE WHERE OBS_ERVA LIKE ? ORDER BY RMT_COCE")));
    rows.addBindValue(pattern);
    EXPECT_TRUE(rows.exec());
    QStringList notes;
    while (rows.next())
        notes.append(rows.value(0).toString());
    return notes.join(QStringLiteral(" | ")).toStdString();
}

// The order is the point: a write, a full open and close of the file by another reader, a second
// write, then a kill that leaves the server no orderly stop. Both notes must be readable
// afterwards, the second one above all, since it was acknowledged after the reader had closed the
// file.
TEST_F(RemoteTest, WritesAcknowledgedAfterAnotherProgramReadTheFileOutliveAKilledServer)
{
    closeConnection();  // this test program holds the file open no longer
    auto server = remoteLogin();
    ASSERT_EQ(InsertRequest(*server, QStringLiteral("lectura: antes")).refusal, QString());
    ASSERT_EQ(NotesReadByAnotherProgram(path_, QStringLiteral("lectura:%")), "lectura: antes");
    ASSERT_EQ(InsertRequest(*server, QStringLiteral("lectura: después")).refusal, QString());
    server_->kill();
    EXPECT_EQ(NotesReadByAnotherProgram(path_, QStringLiteral("lectura:%")), "lectura: antes | lectura: después")
        << "the server's writes went on in a log the other program had taken away";
}

TEST_F(RemoteTest, StopOnSigtermIsNotHeldUpByIdleSessionsAndTheClientComesBackWithTheServer)
{
    auto server = remoteLogin();
    ASSERT_EQ(fetch(*server, QStringLiteral("DtsPGnEmpresas"), {}).rows.size(), 2) << "its calls' stream is now open";

    QElapsedTimer stopping;
    stopping.start();
    EXPECT_EQ(server_->stop(), 0);
    // The stop waits up to 30 s for calls in flight; an idle stream has none.
    // An idle client acknowledges the server's goodbye at gRPC's next backup
    // poll, within 5 s.
    EXPECT_LT(stopping.elapsed(), 15000) << "an idle session held the stop up";
    EXPECT_TRUE(server_->log().contains(QStringLiteral("stopping on signal 15")));

    // With the server down the call fails with the plain no-answer message; after the restart the
    // same client object fetches again without a new login by the test.
    const Outcome gone = OutcomeOf([&] { fetch(*server, QStringLiteral("DtsPGnEmpresas"), {}); });
    const QString noAnswer = QStringLiteral("Sin conexión con el servidor %1: el servidor no responde");
    EXPECT_EQ(gone.message.toStdString(), noAnswer.arg(server_->address()).toStdString());
    server_->restart();
    EXPECT_EQ(fetch(*server, QStringLiteral("DtsPGnEmpresas"), {}).rows.size(), 2);
}

// Unlike the test above, no call is made while the server is down, so the client learns of the
// dead connection only at its next call. It has to recover within that call, and the empty message
// shows that no exception got out.
TEST_F(RemoteTest, AServerStoppedOrKilledAndStartedAgainWhileTheClientWasIdleAnswersItsNextCall)
{
    struct Case {
        const char* how;
        std::function<void()> end;
    };
    // The ASSERT leaves only its lambda, so a failed stop is reported but the case still goes on
    // to the restart.
    const QList<Case> cases = {{"stopped", [&] { ASSERT_EQ(server_->stop(), 0); }},
                               {"killed", [&] { server_->kill(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto server = remoteLogin();
        ASSERT_EQ(fetch(*server, QStringLiteral("DtsPGnEmpresas"), {}).rows.size(), 2);
        c.end();
        server_->restart();
        const Outcome next = OutcomeOf([&] {
            EXPECT_EQ(fetch(*server, QStringLiteral("DtsPGnEmpresas"), {}).rows.size(), 2);
        });
        EXPECT_EQ(next.message.toStdString(), "") << "nothing to tell the user: the server is back";
    }
}

// A server that logs clients in and opens providers, and ends the stream at
// any other call, unanswered: a server that went away with the call.
class EndsStreamsAtTheirFirstWork final : public zelvar::appserver::AppServer::Service {
    grpc::Status Login(grpc::ServerContext*, const zelvar::appserver::LoginRequest*,
                       zelvar::appserver::LoginReply* reply) override
    {
        reply->set_token("token");
        return grpc::Status::OK;
    }
    grpc::Status Calls(grpc::ServerContext*,
                       grpc::ServerReaderWriter<zelvar::appserver::Answer, zelvar::appserver::Call>* stream) override
    {
        zelvar::appserver::Call call;
        // Stays in the loop while calls open providers. The first call of another kind has been
        // read but gets no answer, and the return ends the stream with an OK status, so the client
        // sees a clean end in place of its reply.
        while (stream->Read(&call) && call.has_open_provider()) {
            zelvar::appserver::Answer opened;
            // Asking for the mutable sub-message is enough to mark it as present, so the answer
            // counts as an opened provider although it carries no data.
            opened.mutable_open_provider();
            stream->Write(opened);
        }
        return grpc::Status::OK;
    }
};

// Runs against a service inside the test, with no database or server process. Both calls end as
// EDatabaseError, but the messages differ: a lost fetch changed nothing, while lost changes may
// already be stored, so that user is told to look at the data again before retrying.
TEST(RemoteStream, ACallThatGoesUnansweredIsALostServerAndLostChangesMayHaveBeenSaved)
{
    EndsStreamsAtTheirFirstWork service;
    ztransport::ServerListener listener(ztransport::ListenSettings{}, service);
    ztransport::RemoteAppServer client(*zdb::ParseServerAddress(listener.address()), {},
                                       QStringLiteral("ZNmResce.ZNmResceDmr"), QString(),
                                       {{}, {}, listener.address(), QStringLiteral("ADMIN"), QStringLiteral("clave")});
    const QString lost =
        QStringLiteral("Sin conexión con el servidor %1: el servidor no responde").arg(listener.address());
    const struct {
        const char* what;
        std::function<void(zdb::IProvider&)> call;
        QString message;
    } cases[] = {
        {"a fetch", [](zdb::IProvider& provider) { provider.fetch({}); }, lost},
        {"changes", [](zdb::IProvider& provider) { provider.apply({{zdb::ChangeKind::Delete, {}, {}, {}}}); },
         lost + QStringLiteral("; no se sabe si los cambios quedaron guardados. Vuelva a consultar los datos antes de "
                               "intentarlo de nuevo.")},
    };
    for (const auto& c : cases) {
        const Outcome ended = OutcomeOf([&] { c.call(*client.provider(QStringLiteral("DtsPNmResce"))); });
        EXPECT_EQ(ended.kind, typeid(EDatabaseError).name()) << c.what;
        EXPECT_EQ(ended.message.toStdString(), c.message.toStdString()) << c.what;
    }
    listener.shutdown(0ms);
}

} // namespace
} // namespace remotetest
