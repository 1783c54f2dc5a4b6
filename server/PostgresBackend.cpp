#include "server/SqlBackend.h"

#include "platform/rtl/Exceptions.h"
#include "server/PostgresConnection.h"
#include "server/PostgresReadStatement.h"
#include "server/PostgresSchema.h"
#include "server/Schema.h"

namespace znmresce {

namespace {

PostgresReadSettings readSettings()
{
    PostgresReadSettings settings;
    bool ok = false;
    const int timeout = qEnvironmentVariableIntValue("ZELVAR_PG_STATEMENT_TIMEOUT_MS", &ok);
    settings.timeoutMs = ok && timeout > 0 ? timeout : int(kReadTimeLimit.count());
    for (const SchemaTable& table : SchemaTables())
        for (const QString& column : table.columns)
            settings.declaredNames.insert((table.name + QLatin1Char('.') + column).toLower(), column);
    return settings;
}

SqlConnection openWithSchema(const QString& uri)
{
    SqlConnection connection = OpenPostgres(uri);
    if (!PostgresHasSchema(connection.db()))
        throw EDatabaseError(QStringLiteral("La base de datos PostgreSQL %1 no tiene el esquema del servidor;"
                                            " créelo con «znmresce-db init».")
                                 .arg(ParsePostgresUri(uri).database));
    return connection;
}

// A connection that may be opened again, and the libpq handle its
// statements use: emptied when the connection goes, so a statement made on
// the old one knows it went with it.
struct ReopenableConnection {
    explicit ReopenableConnection(SqlConnection opened)
        : connection(std::move(opened)), handle(std::make_shared<PGconn*>(PostgresHandle(connection.db())))
    {
    }

    bool lost() { return !*handle || PostgresConnectionLost(connection.db()); }

    void reopen()
    {
        *handle = nullptr;
        ReopenPostgres(connection.db());
        handle = std::make_shared<PGconn*>(PostgresHandle(connection.db()));
    }

    SqlConnection connection;
    PostgresLink handle;
};

// The writer connects as the URI's role; client SQL runs on a connection of
// its own as the reader role, which can read and nothing else. The server's
// own provider queries (fixed texts) read on the writer, unguarded.
class PostgresBackend : public ISqlBackend {
public:
    explicit PostgresBackend(const QString& uri)
        : writer_(openWithSchema(uri)),
          reader_(OpenPostgres(uri, QString::fromLatin1(kPostgresReaderRole), PostgresReaderPassword())),
          settings_(readSettings())
    {
        ownSettings_ = settings_;
        ownSettings_.guarded = false;
    }

    QSqlDatabase& writer() override { return writer_.connection.db(); }

    std::unique_ptr<IReadStatement> prepareRead(const QString& sql) override
    {
        return std::make_unique<PostgresReadStatement>(reader_.handle, sql, settings_);
    }

    std::unique_ptr<IReadStatement> prepareOwnRead(const QString& sql) override
    {
        return std::make_unique<PostgresReadStatement>(writer_.handle, sql, ownSettings_);
    }

    QString beginWriteSql() const override
    {
        return QStringLiteral("START TRANSACTION ISOLATION LEVEL READ COMMITTED");
    }

    QString lockRowsSuffix() const override { return QStringLiteral(" FOR UPDATE"); }

    bool connectionLost() override { return writer_.lost() || reader_.lost(); }

    // The generation moves before the old connection closes, so whatever was
    // prepared on it is known stale even when the new one does not open.
    bool reopenIfLost() override
    {
        bool reopened = false;
        for (ReopenableConnection* connection : {&writer_, &reader_}) {
            if (!connection->lost())
                continue;
            ++generation_;
            reopened = true;
            connection->reopen();
        }
        return reopened;
    }

    unsigned generation() const override { return generation_; }

private:
    ReopenableConnection writer_;
    ReopenableConnection reader_;
    PostgresReadSettings settings_;
    PostgresReadSettings ownSettings_;
    unsigned generation_ = 0;
};

} // namespace

std::unique_ptr<ISqlBackend> OpenPostgresBackend(const QString& uri)
{
    return std::make_unique<PostgresBackend>(uri);
}

std::unique_ptr<ISqlBackend> OpenSqlBackend(const QString& location)
{
    return IsPostgresUri(location) ? OpenPostgresBackend(location) : OpenSqliteBackend(location);
}

} // namespace znmresce
