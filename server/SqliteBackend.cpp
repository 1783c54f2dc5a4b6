#include "server/SqlBackend.h"

#include "server/SqliteConnection.h"
#include "server/SqliteReadGuard.h"
#include "server/SqliteReadStatement.h"

#include <sqlite3.h>

namespace znmresce {

namespace {

class SqliteBackend : public ISqlBackend {
public:
    SqliteBackend(const QString& path, const SqliteSettings& settings)
        : writer_(OpenSqliteFile(path, SqliteOpen::ReadWrite, settings.busyTimeout)),
          reader_(OpenSqliteFile(path, SqliteOpen::ReadOnly, settings.busyTimeout)),
          readerHandle_(SqliteHandle(reader_.db())),
          guard_(readerHandle_, settings.readTimeLimit)
    {
        sqlite3_limit(readerHandle_, SQLITE_LIMIT_LENGTH, kMaxReadValueBytes);
    }

    QSqlDatabase& writer() override { return writer_.db(); }

    // A file the system lets us only read stays as it is: it can be browsed,
    // and every save is refused as a write to a read-only database.
    void loginAccepted() override
    {
        if (sqlite3_db_readonly(SqliteHandle(writer_.db()), "main") != 1)
            UseWriteAheadLog(writer_.db());
    }

    std::unique_ptr<IReadStatement> prepareRead(const QString& sql) override
    {
        return std::make_unique<SqliteReadStatement>(readerHandle_, guard_, sql);
    }

    QString beginWriteSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }

    QString lockRowsSuffix() const override { return {}; }

private:
    SqlConnection writer_;
    SqlConnection reader_;
    sqlite3* readerHandle_;
    SqliteReadGuard guard_;
};

} // namespace

std::unique_ptr<ISqlBackend> OpenSqliteBackend(const QString& path, const SqliteSettings& settings)
{
    return std::make_unique<SqliteBackend>(path, settings);
}

} // namespace znmresce
