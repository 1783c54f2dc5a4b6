/*
 * Opens QPSQL connections from a PostgreSQL URI, opens them again after a loss, and reaches the
 * libpq handle beneath Qt's driver. Opening and reopening share one session step, so a reopened
 * connection gets the same date style and the same error message as a new one. The loss check
 * looks at libpq's state first and touches the socket only when no transaction or command is under
 * way.
 */
#include "server/PostgresConnection.h"

#include "platform/rtl/Exceptions.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <poll.h>

namespace znmresce {

namespace {

// A value of a libpq "key=value" pair; QPSQL turns every ';' of its options
// into a blank, so a value holding one is refused.
QString quotedOption(const QString& key, const QString& value)
{
    if (value.contains(QLatin1Char(';')))
        throw EDatabaseError(QStringLiteral("URI de PostgreSQL no válida: el parámetro %1 contiene «;»").arg(key));
    QString escaped = value;
    // Backslashes are doubled first; done second, that step would also double the ones added
    // before quotes. The value a'b\c ends up as 'a\'b\\c'.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return key + QStringLiteral("='") + escaped + QLatin1Char('\'');
}

QString where(const PostgresTarget& target, const QString& user)
{
    QString text = target.database.isEmpty() ? QStringLiteral("(predeterminada)") : target.database;
    if (!target.host.isEmpty())
        text += QStringLiteral(" en ") + target.host;
    if (!user.isEmpty())
        text += QStringLiteral(" como ") + user;
    return text;
}

// An ended backend leaves its last message and then the end of the stream.
constexpr int kIdleReads = 4;

// A wait of 0 makes poll return at once. The end of the stream also counts as readable, which is
// how a closed connection gets noticed.
bool socketReadable(int socket)
{
    if (socket < 0)
        return false;
    pollfd watched{socket, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0;
}

// Opens the configured connection and prepares the session.
void openSession(QSqlDatabase& db, const QString& where)
{
    if (!db.open())
        throw EDatabaseError(QStringLiteral("No se pudo conectar con la base de datos PostgreSQL %1: %2")
                                 .arg(where, db.lastError().databaseText().trimmed()));
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SET DateStyle TO ISO")))
        throw EDatabaseError(QStringLiteral("Error al preparar la base de datos: %1").arg(query.lastError().text()));
}

PGconn* PostgresHandleOrNull(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The cast below is only valid for a PGconn pointer, so the type name is checked first, in
    // either spelling.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        throw EDatabaseError(QStringLiteral("La conexión no es de PostgreSQL"));
    return *static_cast<PGconn* const*>(handle.constData());
}

} // namespace

SqlConnection OpenPostgres(const QString& uri, const QString& role, const QString& password)
{
    const PostgresTarget target = ParsePostgresUri(uri);
    SqlConnection connection(QStringLiteral("QPSQL"));
    QSqlDatabase& db = connection.db();
    if (!db.isValid())
        throw EDatabaseError(QStringLiteral("Falta el controlador QPSQL de Qt (paquete libqt6sql6-psql)"));
    db.setHostName(target.host);
    db.setPort(target.port);
    db.setDatabaseName(target.database);
    const QString user = role.isEmpty() ? target.user : role;
    db.setUserName(user);
    db.setPassword(password);
    QStringList options{QStringLiteral("application_name='znmresce'")};
    for (const auto& [key, value] : target.options)
        options.append(quotedOption(key, value));
    db.setConnectOptions(options.join(QLatin1Char(';')));
    openSession(db, where(target, user));
    return connection;
}

void ReopenPostgres(QSqlDatabase& db)
{
    db.close();
    // This target only feeds the error message; port, password and options are still set on the
    // connection object, which close() leaves configured.
    PostgresTarget target;
    target.host = db.hostName();
    target.database = db.databaseName();
    openSession(db, where(target, db.userName()));
}

bool PostgresConnectionLost(const QSqlDatabase& db)
{
    PGconn* handle = PostgresHandleOrNull(db);
    if (!handle || PQstatus(handle) == CONNECTION_BAD)
        return true;
    // Reads, without waiting, what the server sent while the connection was
    // idle: a backend that was ended has said so and closed its socket.
    if (PQtransactionStatus(handle) != PQTRANS_IDLE)
        return false;
    // A healthy idle socket has nothing to read and ends the loop at once. After a shutdown, one
    // round can take in the farewell message and still succeed, and the next meets the end of the
    // stream, where PQconsumeInput returns 0.
    for (int round = 0; round < kIdleReads && socketReadable(PQsocket(handle)); ++round)
        if (PQconsumeInput(handle) == 0)
            return true;
    return PQstatus(handle) == CONNECTION_BAD;
}

PGconn* PostgresHandle(const QSqlDatabase& db)
{
    PGconn* raw = PostgresHandleOrNull(db);
    if (!raw)
        throw EDatabaseError(QStringLiteral("La conexión de PostgreSQL no está abierta"));
    return raw;
}

} // namespace znmresce
