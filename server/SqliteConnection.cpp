#include "server/SqliteConnection.h"

#include "platform/rtl/Exceptions.h"
#include "server/EngineErrors.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace znmresce {

namespace {

// Tables without which the server cannot log anyone in or keep a request.
const QStringList kServerTables = {QStringLiteral("GN_USUAR"), QStringLiteral("NM_RESCE")};

// SQLite's own upper() folds only a to z; this one folds every letter as
// QString does, so that upper-cased comparisons find accented text.
void unicodeUpper(sqlite3_context* context, int /*argc*/, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray upper = QString::fromUtf8(text, sqlite3_value_bytes(argv[0])).toUpper().toUtf8();
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

void registerUnicodeUpper(QSqlDatabase& db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(SqliteHandle(db), "upper", 1, flags, nullptr, unicodeUpper, nullptr, nullptr,
                                   nullptr)
        != SQLITE_OK)
        throw EDatabaseError(QStringLiteral("Error al preparar la base de datos: %1")
                                 .arg(QString::fromUtf8(sqlite3_errmsg(SqliteHandle(db)))));
}

[[noreturn]] void refuseForeignFile(const QString& path, const QString& detail = {})
{
    QString message = QStringLiteral("El archivo %1 no es una base de datos del servidor ZNmResce.").arg(path);
    if (!detail.isEmpty())
        message += QStringLiteral(" Detalle: %1").arg(detail);
    throw EDatabaseError(message);
}

// Reads only the 16-byte header every SQLite file starts with, through the
// connection's own file. A descriptor of its own, once closed, would drop
// the locks that every connection of this process holds on the file, and
// another program closing the file would then take the write-ahead log away
// under them, with every write made after that.
bool hasSqliteHeader(sqlite3* handle)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return false;
    char header[16] = {};
    return file->pMethods->xRead(file, header, int(sizeof header), 0) == SQLITE_OK &&
           QByteArray(header, int(sizeof header)) == QByteArray("SQLite format 3", 16);
}

void requireServerTables(QSqlDatabase& db, const QString& path)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        refuseForeignFile(path, query.lastError().databaseText());
    QStringList found;
    while (query.next())
        found.append(query.value(0).toString().toUpper());
    for (const QString& table : kServerTables)
        if (!found.contains(table))
            refuseForeignFile(path);
}

} // namespace

SqlConnection OpenSqliteFile(const QString& path, SqliteOpen mode, std::chrono::milliseconds busyTimeout)
{
    const QFileInfo file(path);
    if (mode == SqliteOpen::Create && file.exists())
        throw EDatabaseError(QStringLiteral("El archivo ya existe: %1").arg(path));
    if (mode != SqliteOpen::Create && !file.isFile())
        throw EDatabaseError(QStringLiteral("No existe la base de datos: %1").arg(path));

    SqlConnection connection(QStringLiteral("QSQLITE"));
    QSqlDatabase& db = connection.db();
    db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout.count());
    if (mode == SqliteOpen::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open())
        ThrowEngineError(QStringLiteral("No se pudo abrir la base de datos %1").arg(path), db.lastError(), db.driver());
    if (mode != SqliteOpen::Create && !hasSqliteHeader(SqliteHandle(db)))
        refuseForeignFile(path);
    // Errors then tell a duplicate key from other constraints (EngineErrors).
    sqlite3_extended_result_codes(SqliteHandle(db), 1);
    registerUnicodeUpper(db);
    if (mode == SqliteOpen::Create)
        UseWriteAheadLog(db);
    else
        requireServerTables(db, path);
    return connection;
}

void UseWriteAheadLog(QSqlDatabase& db)
{
    ExecOrThrow(db, QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("Error al preparar la base de datos"));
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
