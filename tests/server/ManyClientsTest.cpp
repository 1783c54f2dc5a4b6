// Many clients at once, each a process of its own (server_worker) on the
// same database: inserts numbered without a race, concurrent edits of one
// request of which exactly one wins.

#include "tests/server/ServerFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <memory>
#include <vector>

namespace servertest {
namespace {

constexpr int kClients = 8;
// Limits each single wait in milliseconds, not the whole test.
constexpr int kWaitMs = 120000;

// Owns one worker process and speaks to it in lines: commands go to its standard input and answers
// come back on its standard output. A QProcess cannot be copied, so the clients are held by
// pointer.
class Client {
public:
    explicit Client(const QString& location)
    {
        process_.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/server_worker"));
        process_.setArguments({location, QStringLiteral("ADMIN")});
        process_.start();
        // The password is the first input line, ahead of any command, and so stays out of the
        // process's arguments.
        send(kAdminPassword);
    }
    ~Client()
    {
        // End of input tells the worker to finish; one still running after the wait is killed.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(kWaitMs))
            process_.kill();
    }

    // Writes through at once, so every client has its command before any answer is awaited.
    void send(const QString& line)
    {
        process_.write((line + QLatin1Char('\n')).toUtf8());
        process_.waitForBytesWritten(kWaitMs);
    }

    // The next line the client answers; empty when it ends first.
    QString nextLine()
    {
        // Data may arrive in pieces, so it waits until a whole line is there. A wait that runs out
        // of time also gives the empty answer.
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(kWaitMs))
                return {};
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

private:
    QProcess process_;
};

// Starts all the processes before it waits for the first, so they log in side by side; on return
// each one that answered "ready" awaits a command.
std::vector<std::unique_ptr<Client>> startClients(const QString& location)
{
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kClients; ++i)
        clients.push_back(std::make_unique<Client>(location));
    for (auto& client : clients)
        EXPECT_EQ(client->nextLine(), QStringLiteral("ready")) << "the client logs in";
    return clients;
}

TEST_P(ServerTest, ClientsInsertingAtOnceGetDistinctSequenceNumbers)
{
    constexpr int kInserts = 100;
    auto clients = startClients(path_);
    // Commanding every client before listening to one makes the inserts overlap: 8 clients with
    // 100 rows each must give 800 different numbers.
    for (auto& client : clients)
        client->send(QStringLiteral("insert 2 %1").arg(kInserts));
    QList<int> numbers;
    QStringList errors;
    for (auto& client : clients) {
        for (QString line = client->nextLine(); line != QLatin1String("done"); line = client->nextLine()) {
            // Without this check a client that died would answer empty lines for ever and never
            // "done".
            if (line.isEmpty()) {
                errors.append(QStringLiteral("a client ended early"));
                break;
            }
            if (line.startsWith(QLatin1String("ok ")))
                numbers.append(line.mid(3).toInt());
            else
                errors.append(line);
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(numbers.size(), kClients * kInserts);
    const QSet<int> distinct(numbers.cbegin(), numbers.cend());
    EXPECT_EQ(distinct.size(), kClients * kInserts);
    // The table has to agree with what the clients reported; the count relies on company 2 having
    // no requests beforehand.
    QSqlQuery stored(connection_->db());
    ASSERT_TRUE(stored.exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT RMT_COCE) FROM NM_RESCE WHERE COD_EMPR = 2")));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toInt(), kClients * kInserts);
    EXPECT_EQ(stored.value(1).toInt(), kClients * kInserts);
}

TEST_P(ServerTest, EditorsPostingOneRequestAtOnceHaveExactlyOneWinnerPerRound)
{
    constexpr int kRounds = 5;
    auto clients = startClients(path_);
    int successes = 0, conflicts = 0;
    QStringList unexpected;
    for (int round = 0; round < kRounds; ++round) {
        // All clients read, and all confirm it, before one posts, so every edit starts from the
        // same state of the request. A client reading after another's post could rightly win as
        // well.
        for (auto& client : clients)
            client->send(QStringLiteral("read 1"));
        for (auto& client : clients)
            ASSERT_EQ(client->nextLine(), QStringLiteral("ready"));
        // The value tells round and client apart: client 3 in round 2 posts 203.
        for (int i = 0; i < kClients; ++i)
            clients[i]->send(QStringLiteral("post %1").arg(round * 100 + i));
        int winners = 0;
        for (auto& client : clients) {
            const QString line = client->nextLine();
            if (line == QLatin1String("ok"))
                ++winners;
            else if (line.contains(QStringLiteral("modificada o eliminada por otro usuario")))
                ++conflicts;
            else
                unexpected.append(line);
        }
        EXPECT_EQ(winners, 1) << "round " << round;
        successes += winners;
    }
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QLatin1Char('\n')).toStdString();
    // Each of the 40 posts ended either as a win or as a conflict.
    EXPECT_EQ(successes + conflicts, kRounds * kClients);
    QSqlQuery stored(connection_->db());
    ASSERT_TRUE(stored.exec(QStringLiteral("SELECT VAL_RESE FROM NM_RESCE WHERE COD_EMPR = 1 AND RMT_COCE = 1")));
    ASSERT_TRUE(stored.next());
    // The last round posts 400 to 407 and the one before at most 307, so 400 or more can only come
    // from the last.
    EXPECT_GE(stored.value(0).toInt(), (kRounds - 1) * 100) << "the last round's winner is stored";
}

} // namespace
} // namespace servertest
