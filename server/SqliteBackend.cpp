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
    explicit SqliteBackend(const QString& path)
        : writer_(OpenSqliteFile(path, SqliteOpen::ReadWrite)),
          reader_(OpenSqliteFile(path, SqliteOpen::ReadOnly)),
          readerHandle_(SqliteHandle(reader_.db()))
    {
        sqlite3_set_authorizer(readerHandle_, allowReadsOnly, nullptr);
    }

    QSqlDatabase& writer() override { return writer_.db(); }

    void loginAccepted() override { UseWriteAheadLog(writer_.db()); }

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

std::unique_ptr<ISqlBackend> OpenSqliteBackend(const QString& path)
{
    return std::make_unique<SqliteBackend>(path);
}

} // namespace znmresce
