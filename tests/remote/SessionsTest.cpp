// Session tokens and the slowing of repeated failed logins, on a clock the
// test moves.

#include "platform/transport/AppServerService.h"
#include "platform/transport/LoginThrottle.h"
#include "platform/transport/RemoteAppServer.h"
#include "platform/transport/ServerListener.h"
#include "platform/transport/Sessions.h"
#include "server/Registration.h"
#include "tests/server/ServerFixture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace ztransport;
using namespace std::chrono_literals;

// Time stands still until a test adds to now, so limits can be hit to the minute without waiting.
// The returned function holds a pointer to this object, which must therefore outlive whatever uses
// it and must not be moved.
struct FakeClock {
    SessionClock::time_point now = SessionClock::time_point(1000h);
    std::function<SessionClock::time_point()> function()
    {
        return [this] { return now; };
    }
};

TEST(Sessions, TokenIsGoodOnlyForItsConnectionAndUntilItEnds)
{
    FakeClock clock;
    // The first limit is the idle time and the second the whole lifetime, as the steps below show.
    SessionTable table(SessionLimits{10min, 60min}, clock.function());
    const std::string peer = "ipv4:127.0.0.1:40000";
    const std::string token = table.add(std::make_shared<Session>(QStringLiteral("ADMIN"), peer));
    EXPECT_EQ(token.size(), 64u);
    // The same user on the same connection gets a different token for each session.
    EXPECT_NE(table.add(std::make_shared<Session>(QStringLiteral("ADMIN"), peer)), token);

    EXPECT_NE(table.find(token, peer), nullptr);
    EXPECT_EQ(table.find(token, "ipv4:127.0.0.1:40001"), nullptr) << "another connection";
    // Changes just the first character: to "b" if it was "a", otherwise to "a". The result
    // therefore differs from the real token whatever that begins with.
    EXPECT_EQ(table.find(std::string(token).replace(0, 1, token[0] == 'a' ? "b" : "a"), peer), nullptr);
    EXPECT_EQ(table.find({}, peer), nullptr);

    clock.now += 9min;
    EXPECT_NE(table.find(token, peer), nullptr) << "a call keeps it alive";
    // 18 minutes after the login, past the idle limit of 10. The token is still good only because
    // the find at minute 9 started the idle time again.
    clock.now += 9min;
    EXPECT_NE(table.find(token, peer), nullptr);
    // Exactly 10 idle minutes already end the session. It is 28 minutes old, well under 60, so the
    // idle limit alone is the cause.
    clock.now += 10min;
    EXPECT_EQ(table.find(token, peer), nullptr) << "idle for the limit";

    const std::string busy = table.add(std::make_shared<Session>(QStringLiteral("ADMIN"), peer));
    // Six steps of 9 minutes make 54, each under the idle limit and each renewed by find.
    for (int i = 0; i < 6; ++i) {
        clock.now += 9min;
        EXPECT_NE(table.find(busy, peer), nullptr);
    }
    // 54 + 6 = 60 minutes of life, with only 6 of them idle, so it is the lifetime that ends this
    // session.
    clock.now += 6min;
    EXPECT_EQ(table.find(busy, peer), nullptr) << "lifetime over however busy";

    // The clock does not move between add and find, so only remove can have ended this session.
    const std::string ended = table.add(std::make_shared<Session>(QStringLiteral("ADMIN"), peer));
    table.remove(ended);
    EXPECT_EQ(table.find(ended, peer), nullptr) << "logged out";
}

TEST(Sessions, SweepDropsEndedSessions)
{
    FakeClock clock;
    SessionTable table(SessionLimits{10min, 60min}, clock.function());
    table.add(std::make_shared<Session>(QStringLiteral("A"), "p1"));
    clock.now += 5min;
    const std::string fresh = table.add(std::make_shared<Session>(QStringLiteral("B"), "p2"));
    // "A" has now been idle for 11 minutes and "B" for 6, so a limit of 10 separates them.
    clock.now += 6min;
    table.sweep();
    // The size is read before any find, so it shows what sweep alone has removed.
    EXPECT_EQ(table.size(), 1u);
    EXPECT_NE(table.find(fresh, "p2"), nullptr);
}

TEST(LoginThrottleTest, WaitGrowsWithFailuresAndEndsWithSuccess)
{
    FakeClock clock;
    LoginThrottle throttle([&clock] { return clock.now; });
    const QString user = QStringLiteral("ADMIN");
    // The first kFreeFailures failures cost no wait: each try is allowed although the clock stands
    // still. The last of them starts the first wait.
    for (int i = 0; i < LoginThrottle::kFreeFailures; ++i) {
        EXPECT_TRUE(throttle.mayTry(user)) << i;
        throttle.failed(user);
    }
    EXPECT_FALSE(throttle.mayTry(QStringLiteral("admin"))) << "letter case does not matter";
    EXPECT_TRUE(throttle.mayTry(QStringLiteral("OTRO"))) << "other users are not slowed";
    clock.now += LoginThrottle::kFirstWait;
    EXPECT_TRUE(throttle.mayTry(user));
    throttle.failed(user);
    // After one more failure a single kFirstWait is too short, and the second one added below is
    // just enough.
    clock.now += LoginThrottle::kFirstWait;
    EXPECT_FALSE(throttle.mayTry(user)) << "the wait doubled";
    clock.now += LoginThrottle::kFirstWait;
    EXPECT_TRUE(throttle.mayTry(user));

    // failed() counts without mayTry being asked first. Doubling through 30 more failures would go
    // far beyond kLongestWait, so the checks one second before it and exactly on it show the cap.
    for (int i = 0; i < 30; ++i)
        throttle.failed(user);
    clock.now += LoginThrottle::kLongestWait - 1s;
    EXPECT_FALSE(throttle.mayTry(user));
    clock.now += 1s;
    EXPECT_TRUE(throttle.mayTry(user)) << "the wait has a ceiling";

    throttle.succeeded(user);
    throttle.failed(user);
    // The clock has not moved since the failure, so an old count that had survived would make this
    // user wait.
    EXPECT_TRUE(throttle.mayTry(user)) << "success starts the count again";
}

// A client whose session ended on the server while the stream of its calls
// stayed open: its next call logs in again with the load's credentials and
// is answered.
class SessionEndTest : public servertest::SqliteServerTest {};

TEST_F(SessionEndTest, TheNextCallAfterTheSessionEndedLogsInAgainAndIsAnswered)
{
    znmresce::RegisterServerClass();
    // The service may read its clock on other threads while the test moves it, so the offset is an
    // atomic count of clock ticks.
    std::atomic<SessionClock::rep> passed{0};
    // Taken once, so the service's time is this start plus passed and does not run on during the
    // test.
    const SessionClock::time_point start = SessionClock::now();
    ServerLog log;
    AppServerService service(path_, SessionLimits{10min, 60min}, log,
                             [&] { return start + SessionClock::duration(passed.load()); });
    ServerListener listener(ListenSettings{}, service);
    // The address is taken from the listener, since the default settings do not tell the test
    // where it ended up. The last argument carries the user and password that the client needs to
    // log in again by itself.
    RemoteAppServer client(*zdb::ParseServerAddress(listener.address()), {},
                           QString::fromLatin1(znmresce::kServerProgId), QString(),
                           {{}, {}, listener.address(), QStringLiteral("ADMIN"), servertest::kAdminPassword});
    ASSERT_EQ(fetch(client, QStringLiteral("DtsPGnEmpresas"), {}).rows.size(), 2);

    // 11 minutes without a call exceed the idle limit of 10 but not the lifetime of 60.
    passed = SessionClock::duration(11min).count();
    EXPECT_EQ(fetch(client, QStringLiteral("DtsPGnEmpresas"), {}).rows.size(), 2);
    // Two sessions have been opened by now, so a count of 1 means that the ended one was removed
    // and not just refused.
    EXPECT_EQ(service.sessionCount(), 1u) << "the ended session went, the new one stays";
    listener.shutdown(0ms);
}

} // namespace
