/*
 * Provokes database failures beneath a server and checks that the message reaching the caller
 * names the true cause. One test drops tables and a column so that statements cannot be prepared;
 * the other posts an edit while its key is taken, a lock is held or writing is switched off. Both
 * match SQLite's own wording, so they run on that backend alone.
 */
#include "platform/rtl/Exceptions.h"
#include "server/SqlBackend.h"
#include "server/ZNmResceDmr.h"
#include "tests/server/ServerFixture.h"

#include <QSqlQuery>
#include <chrono>
#include <functional>

namespace servertest {
namespace {

// The order has to match SELECT * on NM_RESCE: rows fetched that way are posted back under these
// names, and edits pick columns by index, such as 7 for RMT_COCE, 9 for COD_RETI and 13 for
// OBS_ERVA.
const QStringList kColumns = {"ACT_USUA", "ACT_HORA", "ACT_ESTA", "COD_EMPR", "COD_EMPL", "NRO_CONT", "FEC_RESE",
                              "RMT_COCE", "VAL_RESE", "COD_RETI", "FEC_EXPI", "EST_SOLI", "FEC_APRO", "OBS_ERVA",
                              "CAS_CONT"};

// Qt can answer "Parameter count mismatch" when a query that failed to prepare is executed with
// bound values; that text would hide the real error, so it must not appear.
void expectCause(const QString& message, const QString& cause)
{
    EXPECT_TRUE(message.contains(cause)) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Parameter count mismatch"))) << message.toStdString();
}

TEST_F(SqliteServerTest, AStatementThatDoesNotPrepareReportsItsCause)
{
    // Logging in needs neither table, so the server still starts and the failure shows only when a
    // method uses one.
    exec(QStringLiteral("DROP TABLE GN_PROGR"));
    exec(QStringLiteral("DROP TABLE GN_NOTAS"));
    auto server = login();
    struct Case {
        const char* method;
        QVariantList args;
        QString cause;
    };
    const QList<Case> cases = {
        {"BuscarPathProgramaArreglo",
         {QVariantList{QStringLiteral("\"ZNmContr\"")}, QStringLiteral("ADMIN ") + kAdminPassword + QStringLiteral(" 1A"),
          QString(), QString(), QVariant()},
         QStringLiteral("no such table: GN_PROGR")},
        {"LeerNota", {QStringLiteral("FrmNmResce"), QStringLiteral("1"), QVariant()},
         QStringLiteral("no such table: GN_NOTAS")},
        {"GuardarNota", {QStringLiteral("FrmNmResce"), QStringLiteral("1"), QStringLiteral("nota")},
         QStringLiteral("no such table: GN_NOTAS")},
    };
    // Each case is copied because invoke takes an argument list it may change.
    for (Case c : cases) {
        SCOPED_TRACE(c.method);
        expectCause(RefusalOf([&] { server->invoke(QString::fromLatin1(c.method), c.args); }), c.cause);
    }

    // Without PAS_HASH the login itself has to fail and name the missing column.
    server.reset();
    exec(QStringLiteral("ALTER TABLE GN_USUAR DROP COLUMN PAS_HASH"));
    expectCause(RefusalOf([&] { login(); }), QStringLiteral("no such column: PAS_HASH"));
}

// Answers an empty list when no request has that number, so callers check before they index into
// it.
QVariantList storedRequest(zdb::IAppServer& server, int sequence)
{
    const zdb::RowSet rows = server.provider(QStringLiteral("DtsPNmResce"))
                                 ->fetch({QStringLiteral("SELECT * FROM NM_RESCE WHERE RMT_COCE = :S"),
                                          {{QStringLiteral("S"), zdb::ParamType::Integer, sequence}}});
    return rows.rows.value(0);
}

// Posts `old` with the given column indexes replaced; the marker for success lets callers compare
// either outcome as one string.
QString editError(zdb::IAppServer& server, const QVariantList& old, const QMap<int, QVariant>& changes)
{
    QVariantList changed = old;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        changed[it.key()] = it.value();
    const zdb::ApplyResult result =
        server.provider(QStringLiteral("DtsPNmResce"))->apply({{zdb::ChangeKind::Update, kColumns, old, changed}}).at(0);
    return result.ok ? QStringLiteral("<saved>") : result.error;
}

TEST_F(SqliteServerTest, EngineRefusalsOfAnEditReachTheUserInSpanishWithTheEngineTextAsDetail)
{
    using namespace std::chrono_literals;
    // With no busy timeout a held lock is reported at once instead of after a wait.
    std::unique_ptr<znmresce::ISqlBackend> backend = znmresce::OpenSqliteBackend(path_, {.busyTimeout = 0ms});
    znmresce::ISqlBackend& engine = *backend;
    znmresce::ZNmResceDmr server(std::move(backend));
    const QVariantList second = storedRequest(server, 2);
    ASSERT_FALSE(second.isEmpty());
    const QString before = snapshot();

    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> restore;
        QString message;
        QString detail;
    };
    const QList<Case> cases = {
        {"onto an existing key", [] {}, [] {},
         QStringLiteral("Ya existe una solicitud con la misma empresa, secuencial y código de retiro."),
         QStringLiteral("UNIQUE constraint failed")},
        {"lock held past the busy timeout", [&] { exec(QStringLiteral("BEGIN IMMEDIATE")); },
         [&] { exec(QStringLiteral("ROLLBACK")); },
         QStringLiteral("La base de datos está ocupada por otro usuario"), QStringLiteral("database is locked")},
        {"read-only file", [&] { QSqlQuery(engine.writer()).exec(QStringLiteral("PRAGMA query_only = ON")); },
         [&] { QSqlQuery(engine.writer()).exec(QStringLiteral("PRAGMA query_only = OFF")); },
         QStringLiteral("La base de datos es de solo lectura"),
         QStringLiteral("attempt to write a readonly database")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // One edit serves each case: request 2 takes sequence 1 and code 3, a key in use, but a
        // held lock or query_only stops the write before the key matters.
        const QString error = editError(server, second, {{7, 1}, {9, QStringLiteral("3")}});
        c.restore();
        EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo guardar la solicitud"))) << error.toStdString();
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("Detalle: ") + c.detail)) << error.toStdString();
        EXPECT_LT(error.indexOf(c.message), error.indexOf(c.detail)) << "the engine's text comes last";
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(editError(server, second, {{13, QStringLiteral("Editada")}}), QStringLiteral("<saved>"))
        << "the server works on once the cause is gone";
}

} // namespace
} // namespace servertest
