/*
 * Creates a database in the constructor, as a file in the object's temporary folder or in a
 * scratch PostgreSQL database, and keeps its location for everything that follows. The SQL helpers
 * all run through one connection opened on demand, while SetPassword hands over the location
 * instead.
 */
#include "tests/support/TestDatabase.h"

#include "platform/rtl/Exceptions.h"
#include "server/Database.h"
#include "tests/support/SqlStatements.h"

namespace zelvartest {

const char* BackendName(Backend backend)
{
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

TestDatabase::TestDatabase(Backend backend, const QString& fileName) : backend_(backend)
{
    if (!dir_.isValid())
        throw Exception(QStringLiteral("No se pudo crear el directorio temporal"));
    if (onPostgres()) {
        // The scratch database has to exist before its URI can be read, and the schema is then
        // created at that URI.
        scratch_ = std::make_unique<ScratchPostgresDatabase>();
        location_ = scratch_->uri();
    } else {
        location_ = dir_.filePath(fileName);
    }
    znmresce::CreateDatabase(location_);
}

// The connection closes before the scratch database is dropped.
TestDatabase::~TestDatabase()
{
    connection_.reset();
}

QString TestDatabase::FilePath(const QString& name) const
{
    return dir_.filePath(name);
}

znmresce::SqlConnection& TestDatabase::connection()
{
    if (!connection_)
        connection_.emplace(znmresce::OpenDatabase(location_));
    return *connection_;
}

void TestDatabase::Exec(const QString& sql, const QVariantList& values)
{
    ExecSql(connection().db(), sql, values);
}

void TestDatabase::ExecAll(std::span<const char* const> statements)
{
    for (const char* sql : statements)
        Exec(QString::fromUtf8(sql));
}

QVariantList TestDatabase::FirstRow(const QString& sql, const QVariantList& values)
{
    // The qualified name reaches the free function; unqualified, the member would be found first.
    return zelvartest::FirstRow(connection().db(), sql, values);
}

QVariant TestDatabase::Value(const QString& sql, const QVariantList& values)
{
    // An empty row gives an invalid QVariant here, not an out-of-range access.
    return FirstRow(sql, values).value(0);
}

void TestDatabase::SetPassword(const QString& user, const QString& password)
{
    znmresce::SetUserPassword(location_, user, password);
}

} // namespace zelvartest
