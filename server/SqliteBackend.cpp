#include "server/SqlBackend.h"

#include "server/SqliteConnection.h"
#include "server/SqliteReadStatement.h"

#include <sqlite3.h>

namespace znmresce {

namespace {

// Lets the read-only connection compile nothing but reads.
int allowReadsOnly(void*, int action, const char*, const char*, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

class SqliteBackend : public ISqlBackend {
public:
    SqliteBackend(const QString& path, std::chrono::milliseconds busyTimeout)
        : writer_(OpenSqliteFile(path, SqliteOpen::ReadWrite, busyTimeout)),
          reader_(OpenSqliteFile(path, SqliteOpen::ReadOnly, busyTimeout)),
          readerHandle_(SqliteHandle(reader_.db()))
    {
        sqlite3_set_authorizer(readerHandle_, allowReadsOnly, nullptr);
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
        return std::make_unique<SqliteReadStatement>(readerHandle_, sql);
    }

    QString beginWriteSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }

    QString nullSafeEqual(const QString& column, const QString& placeholder) const override
    {
        return column + QStringLiteral(" IS ") + placeholder;
    }

private:
    SqlConnection writer_;
    SqlConnection reader_;
    sqlite3* readerHandle_;
};

} // namespace

std::unique_ptr<ISqlBackend> OpenSqliteBackend(const QString& path, std::chrono::milliseconds busyTimeout)
{
    return std::make_unique<SqliteBackend>(path, busyTimeout);
}

} // namespace znmresce
