/*
 * Runs the znmresce-db tool as a child process to check when it refuses to set a password or to
 * make a demo database, then checks within the test process how logins treat hashes made with the
 * test cost. runTool controls the child's environment and input and returns its exit code and
 * error text. The tests compare fingerprints of the database and try logins to see what a run
 * changed.
 */
#include "server/Users.h"
#include "tests/server/ServerFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>

namespace servertest {
namespace {

struct ToolRun {
    // Stays at -1 when the tool does not start, and is set to it after a crash, so neither can
    // pass for the 0 or 1 that the tests expect.
    int exitCode = -1;
    QString errors;
};

// Runs znmresce-db with the arguments, `input` on its standard input and the
// password-hash cost setting given (empty: unset).
ToolRun runTool(const QStringList& arguments, const QByteArray& input, const QString& hashCost)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child starts from the environment of the test process, where this variable may be set;
    // without the removal an empty hashCost would not mean unset.
    environment.remove(QStringLiteral("ZELVAR_PWHASH_LIMITS"));
    if (!hashCost.isEmpty())
        environment.insert(QStringLiteral("ZELVAR_PWHASH_LIMITS"), hashCost);
    tool.setProcessEnvironment(environment);
    tool.start(qEnvironmentVariable("ZELVAR_BINARY_DIR") + QStringLiteral("/bin/znmresce-db"), arguments);
    if (!tool.waitForStarted())
        return {};
    tool.write(input);
    // Gives the tool its end of input. A tool still waiting for a line would otherwise hang the
    // test, because the wait below has no time limit.
    tool.closeWriteChannel();
    tool.waitForFinished(-1);
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardError())};
}

TEST_F(SqliteServerTest, TheToolRefusesAnEmptyPasswordAndTheTestHashCost)
{
    closeConnection();
    const QString demo = dir_.filePath(QStringLiteral("demo.db"));
    struct Case {
        const char* what;
        QStringList arguments;
        QByteArray input;
        QString hashCost;
        QString refusal;
    };
    // A bare line end and no input at all must both count as an empty password. " MIN " shows that
    // the cost setting is recognised in capitals and with blanks around it.
    const QList<Case> cases = {
        {"empty line", {"passwd", path_, "ADMIN"}, "\n", {}, QStringLiteral("La clave no puede estar vacía")},
        {"no line at all", {"passwd", path_, "ADMIN"}, {}, {}, QStringLiteral("La clave no puede estar vacía")},
        {"test cost for a password", {"passwd", path_, "ADMIN"}, "nueva-clave\n", QStringLiteral("min"),
         QStringLiteral("ZELVAR_PWHASH_LIMITS=min")},
        {"test cost for the demo", {"demo", demo}, {}, QStringLiteral(" MIN "), QStringLiteral("ZELVAR_PWHASH_LIMITS=min")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken again for each case, so a change is pinned to the run that made it.
        const std::string before = Fingerprint(path_);
        const ToolRun run = runTool(c.arguments, c.input, c.hashCost);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(c.refusal)) << run.errors.toStdString();
        EXPECT_EQ(Fingerprint(path_), before);
        EXPECT_FALSE(QFileInfo::exists(demo));
    }
    EXPECT_NE(login(QStringLiteral("ADMIN"), kAdminPassword), nullptr) << "the password stays as it was";

    // The space belongs to the password and only the line end is dropped: the login below succeeds
    // with "nueva clave" in full.
    const ToolRun changed = runTool({"passwd", path_, "ADMIN"}, "nueva clave\n", {});
    ASSERT_EQ(changed.exitCode, 0) << changed.errors.toStdString();
    EXPECT_NE(login(QStringLiteral("ADMIN"), QStringLiteral("nueva clave")), nullptr);
}

TEST_P(ServerTest, AHashMadeWithTheTestCostIsRefusedOutsideTheTests)
{
    // The fixture's hashes were made with the test cost.
    qunsetenv("ZELVAR_PWHASH_LIMITS");
    const QString rightPassword = RefusalOf([&] { login(); });
    const QString wrongPassword = RefusalOf([&] { login(QStringLiteral("ADMIN"), QStringLiteral("mala")); });
    // The environment belongs to the whole process, so the value goes back for later tests and for
    // the last check, which expects the same hash to be accepted again.
    qputenv("ZELVAR_PWHASH_LIMITS", "min");
    EXPECT_TRUE(rightPassword.contains(QStringLiteral("costo de las pruebas"))) << rightPassword.toStdString();
    EXPECT_EQ(wrongPassword, QStringLiteral("Usuario o contraseña no válidos")) << "tells nothing without the password";
    EXPECT_NE(login(), nullptr) << "the tests may use it";
}

} // namespace
} // namespace servertest
