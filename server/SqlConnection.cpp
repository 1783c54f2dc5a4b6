/*
 * Each object owns one entry in Qt's connection list. A move hands the entry over and empties the
 * source's name, which tells the source's destructor to leave the list alone.
 */
#include "server/SqlConnection.h"

#include <atomic>

namespace znmresce {

namespace {
QString nextConnectionName()
{
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("znmresce-%1").arg(++counter);
}
} // namespace

SqlConnection::SqlConnection(const QString& driver)
    : name_(nextConnectionName()), db_(QSqlDatabase::addDatabase(driver, name_))
{
}

SqlConnection::SqlConnection(SqlConnection&& other) noexcept
    : name_(std::move(other.name_)), db_(std::move(other.db_))
{
    other.name_.clear();
    other.db_ = QSqlDatabase();
}

SqlConnection::~SqlConnection()
{
    if (name_.isEmpty())
        return;
    db_.close();
    // Qt expects no QSqlDatabase to refer to a connection being removed, so the member lets go
    // first.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

} // namespace znmresce
