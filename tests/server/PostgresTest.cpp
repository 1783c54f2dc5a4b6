// What only the PostgreSQL backend has: its URIs, the numbering of named
// parameters, the messages at load, and a second init.

#include "platform/protocol/AppServer.h"
#include "platform/rtl/Exceptions.h"
#include "server/Database.h"
#include "server/PostgresPlaceholders.h"
#include "server/PostgresUri.h"
#include "server/Registration.h"
#include "tests/server/ServerFixture.h"

namespace servertest {
namespace {

TEST(PostgresUri, ReadsLibpqUrisAndRefusesPasswords)
{
    struct Case {
        const char* uri;
        const char* host;
        int port;
        const char* database;
        const char* user;
    };
    const QList<Case> cases = {
        {"postgresql://localhost/zelvar", "localhost", -1, "zelvar", ""},
        {"postgres://clerk@db.example:6543/nomina?sslmode=require", "db.example", 6543, "nomina", "clerk"},
        {"postgresql:///zelvar?host=/run/postgresql&user=znm", "/run/postgresql", -1, "zelvar", "znm"},
        {"postgresql://%2Frun%2Fpostgresql/zelvar", "/run/postgresql", -1, "zelvar", ""},
        {"POSTGRESQL://[::1]:5433/z%C3%A9", "::1", 5433, "zé", ""},
        {"postgresql://", "", -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        const QString text = QString::fromUtf8(c.uri);
        EXPECT_TRUE(znmresce::IsPostgresUri(text));
        const znmresce::PostgresTarget target = znmresce::ParsePostgresUri(text);
        EXPECT_EQ(target.host, QString::fromUtf8(c.host));
        EXPECT_EQ(target.port, c.port);
        EXPECT_EQ(target.database, QString::fromUtf8(c.database));
        EXPECT_EQ(target.user, QString::fromUtf8(c.user));
        const znmresce::PostgresTarget again = znmresce::ParsePostgresUri(znmresce::ToPostgresUri(target));
        EXPECT_EQ(again.host, target.host);
        EXPECT_EQ(again.port, target.port);
        EXPECT_EQ(again.database, target.database);
        EXPECT_EQ(again.user, target.user);
        EXPECT_EQ(again.options, target.options);
    }
    for (const char* path : {"/tmp/zelvar.db", "zelvar.db", "C:\\datos\\z.db", "postgresql.db"})
        EXPECT_FALSE(znmresce::IsPostgresUri(QString::fromLatin1(path))) << path;
    for (const char* refused : {"postgresql://clerk:secreto@localhost/z", "postgresql://localhost/z?password=secreto",
                                "postgresql://localhost:puerto/z", "postgresql://a,b/z"}) {
        SCOPED_TRACE(refused);
        try {
            znmresce::ParsePostgresUri(QString::fromLatin1(refused));
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("URI de PostgreSQL no válida"))) << e.what();
            EXPECT_FALSE(e.Message().contains(QStringLiteral("secreto")));
        }
    }
}

TEST(PostgresPlaceholders, NumberNamesOutsideLiteralsCommentsAndCasts)
{
    struct Case {
        const char* sql;
        const char* numbered;
        QStringList names;
        bool trailing;
    };
    const QList<Case> cases = {
        {"SELECT * FROM T WHERE A = :P_A AND B = :b AND C = :p_a", "SELECT * FROM T WHERE A = $1 AND B = $2 AND C = $1",
         {"P_A", "b"}, false},
        {"SELECT ':x', \":y\", E'\\':z', $$:w$$, $t$ :v $t$, a::text FROM T -- :c\n/* :d /* :e */ */ WHERE k = :k",
         "SELECT ':x', \":y\", E'\\':z', $$:w$$, $t$ :v $t$, a::text FROM T -- :c\n/* :d /* :e */ */ WHERE k = $1",
         {"k"}, false},
        {"SELECT 1;  -- fin\n", "SELECT 1;  -- fin\n", {}, false},
        {"SELECT 1; SELECT 2", "SELECT 1; SELECT 2", {}, true},
        {"SELECT ';' ; /* */ DELETE FROM T", "SELECT ';' ; /* */ DELETE FROM T", {}, true},
        {"SELECT $1 FROM T", "SELECT $1 FROM T", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const znmresce::NumberedQuery numbered = znmresce::NumberPlaceholders(QString::fromUtf8(c.sql));
        EXPECT_EQ(numbered.sql, QString::fromUtf8(c.numbered));
        EXPECT_EQ(numbered.names, c.names);
        EXPECT_EQ(numbered.trailingText, c.trailing);
    }
}

class PostgresLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("ZELVAR_PWHASH_LIMITS", "min");
        ZELVAR_REQUIRE_POSTGRES();
        znmresce::RegisterServerClass();
    }

    static QString refusalAt(const QString& location)
    {
        try {
            zdb::ServerRegistry::instance().create(QString::fromLatin1(znmresce::kServerProgId), {},
                                                   {{}, {}, location, QStringLiteral("ADMIN"), kAdminPassword});
        } catch (const Exception& e) {
            return e.Message();
        }
        return QStringLiteral("<loaded>");
    }
};

TEST_F(PostgresLoadTest, ADatabaseThatCannotServeGivesOneClearMessage)
{
    zelvartest::ScratchPostgresDatabase empty;
    zelvartest::ScratchPostgresDatabase closedToReaders;
    znmresce::CreateDatabase(closedToReaders.uri());
    zelvartest::ExecOnCluster(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(closedToReaders.name()));
    znmresce::PostgresTarget down = znmresce::ParsePostgresUri(empty.uri());
    down.host = QStringLiteral("/nonexistent-socket-directory");

    struct Case {
        const char* what;
        QString location;
        QString message;
    };
    const QList<Case> cases = {
        {"server down", znmresce::ToPostgresUri(down), QStringLiteral("No se pudo conectar con la base de datos PostgreSQL")},
        {"no such database", zelvartest::PostgresDatabaseUri(QStringLiteral("zelvar_no_existe")),
         QStringLiteral("No se pudo conectar con la base de datos PostgreSQL zelvar_no_existe")},
        {"no schema", empty.uri(), QStringLiteral("La base de datos PostgreSQL %1 no tiene el esquema").arg(empty.name())},
        {"reader role refused", closedToReaders.uri(),
         QStringLiteral("No se pudo conectar con la base de datos PostgreSQL %1").arg(closedToReaders.name())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString message = refusalAt(c.location);
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
    }
    EXPECT_TRUE(refusalAt(closedToReaders.uri()).contains(QStringLiteral("como znmresce_consulta")));
}

TEST_P(ServerTest, InitOnADatabaseThatHasTheSchemaSaysSoAndChangesNothing)
{
    const QString before = snapshot();
    try {
        znmresce::CreateDatabase(path_);
        ADD_FAILURE() << "init ran twice";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(onPostgres() ? QStringLiteral("ya tiene el esquema") : QStringLiteral("ya existe")))
            << e.what();
    }
    EXPECT_EQ(snapshot(), before);
}

} // namespace
} // namespace servertest
