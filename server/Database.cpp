#include "server/Database.h"

#include "platform/rtl/Exceptions.h"
#include "server/DemoData.h"
#include "server/EngineErrors.h"
#include "server/SqliteConnection.h"
#include "server/Users.h"

#include <QFile>
#include <functional>
#include <QRegularExpression>
#include <QSqlQuery>

namespace znmresce {

namespace {

void execAll(QSqlDatabase& db, const QStringList& statements)
{
    for (const QString& sql : statements)
        ExecOrThrow(db, sql, QStringLiteral("Error en la base de datos"));
}

void runInTransaction(QSqlDatabase& db, const std::function<void()>& work)
{
    execAll(db, {QStringLiteral("BEGIN IMMEDIATE")});
    try {
        work();
        execAll(db, {QStringLiteral("COMMIT")});
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace

QStringList SchemaStatements()
{
    QFile file(QStringLiteral(":/znmresce/sql/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("No se encuentra el esquema de la base de datos"));
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    QStringList statements;
    for (const QString& part : text.split(QLatin1Char(';')))
        if (!part.trimmed().isEmpty())
            statements.append(part.trimmed());
    return statements;
}

void CreateDatabase(const QString& path)
{
    SqlConnection connection = OpenSqliteFile(path, SqliteOpen::Create);
    runInTransaction(connection.db(), [&] { execAll(connection.db(), SchemaStatements()); });
}

void LoadDemoData(const QString& path, const QString& demoPassword)
{
    SqlConnection connection = OpenDatabase(path);
    runInTransaction(connection.db(), [&] { InsertDemoData(connection.db(), demoPassword); });
}

void SetUserPassword(const QString& path, const QString& userCode, const QString& password)
{
    SqlConnection connection = OpenDatabase(path);
    StoreUserPassword(connection.db(), userCode, password);
}

SqlConnection OpenDatabase(const QString& path) { return OpenSqliteFile(path, SqliteOpen::ReadWrite); }

} // namespace znmresce
