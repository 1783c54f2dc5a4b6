#include "server/SqliteConnection.h"

#include "platform/rtl/Exceptions.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace znmresce {

namespace {

constexpr int kBusyTimeoutMs = 10000;

void execOrThrow(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw EDatabaseError(QStringLiteral("Error al preparar la base de datos: %1").arg(query.lastError().text()));
}

} // namespace

SqlConnection OpenSqliteFile(const QString& path, SqliteOpen mode)
{
    const QFileInfo file(path);
    if (mode == SqliteOpen::Create && file.exists())
        throw EDatabaseError(QStringLiteral("El archivo ya existe: %1").arg(path));
    if (mode != SqliteOpen::Create && !file.isFile())
        throw EDatabaseError(QStringLiteral("No existe la base de datos: %1").arg(path));

    SqlConnection connection(QStringLiteral("QSQLITE"));
    QSqlDatabase& db = connection.db();
    db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (mode == SqliteOpen::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open())
        throw EDatabaseError(QStringLiteral("No se pudo abrir la base de datos %1: %2").arg(path, db.lastError().text()));
    if (mode != SqliteOpen::ReadOnly)
        execOrThrow(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    return connection;
}

sqlite3* SqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw EDatabaseError(QStringLiteral("La conexión no es de SQLite"));
    sqlite3* raw = *static_cast<sqlite3* const*>(handle.constData());
    if (!raw)
        throw EDatabaseError(QStringLiteral("La conexión de SQLite no está abierta"));
    return raw;
}

} // namespace znmresce
