/*
 * Creates, opens and writes databases, choosing between PostgreSQL and SQLite by the form of the
 * location. Write work runs between explicit BEGIN and COMMIT statements on a connection opened
 * for that one call.
 */
#include "server/Database.h"

#include "platform/rtl/Exceptions.h"
#include "server/EngineErrors.h"
#include "server/PostgresConnection.h"
#include "server/PostgresSchema.h"
#include "server/PostgresUri.h"
#include "server/SqliteConnection.h"
#include "server/Users.h"

#include <functional>
#include <QSqlQuery>

namespace znmresce {

namespace {

void execAll(QSqlDatabase& db, const QStringList& statements)
{
    for (const QString& sql : statements)
        ExecOrThrow(db, sql, QStringLiteral("Error en la base de datos"));
}

void runInTransaction(QSqlDatabase& db, const QString& begin, const std::function<void()>& work)
{
    // BEGIN stands outside the try block: when it fails there is no transaction to roll back.
    execAll(db, {begin});
    try {
        work();
        execAll(db, {QStringLiteral("COMMIT")});
    } catch (...) {
        // Reached when the work or the COMMIT fails. The rollback's own result is ignored, so the
        // caller gets the first error.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

QString beginOf(const QString& location)
{
    // BEGIN IMMEDIATE takes SQLite's write lock at once. A plain BEGIN would take it only at the
    // first write, where a busy database could fail work already half done.
    return IsPostgresUri(location) ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

} // namespace

void CreateDatabase(const QString& location)
{
    if (IsPostgresUri(location))
        return CreatePostgresSchema(location);
    SqlConnection connection = OpenSqliteFile(location, SqliteOpen::Create);
    runInTransaction(connection.db(), beginOf(location), [&] { execAll(connection.db(), SchemaStatements()); });
}

void WriteInOneTransaction(const QString& location, const std::function<void(QSqlDatabase&)>& work)
{
    SqlConnection connection = OpenDatabase(location);
    runInTransaction(connection.db(), beginOf(location), [&] { work(connection.db()); });
}

void SetUserPassword(const QString& location, const QString& userCode, const QString& password)
{
    SqlConnection connection = OpenDatabase(location);
    StoreUserPassword(connection.db(), userCode, password);
}

SqlConnection OpenDatabase(const QString& location)
{
    if (IsPostgresUri(location))
        return OpenPostgres(location);
    return OpenSqliteFile(location, SqliteOpen::ReadWrite);
}

} // namespace znmresce
