#pragma once

// Databases of their own in the PostgreSQL cluster of ZELVAR_PG_URI, for
// tests and benchmarks: made empty, dropped when done.

#include "platform/rtl/Exceptions.h"
#include "server/PostgresConnection.h"
#include "server/PostgresUri.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace zelvartest {

// The URI of a database of the cluster, by name.
inline QString PostgresDatabaseUri(const QString& name)
{
    znmresce::PostgresTarget target = znmresce::ParsePostgresUri(qEnvironmentVariable("ZELVAR_PG_URI"));
    target.database = name;
    return znmresce::ToPostgresUri(target);
}

inline void ExecOnCluster(const QString& sql)
{
    znmresce::SqlConnection admin = znmresce::OpenPostgres(qEnvironmentVariable("ZELVAR_PG_URI"));
    QSqlQuery query(admin.db());
    if (!query.exec(sql))
        throw Exception(QStringLiteral("%1: %2").arg(sql, query.lastError().text()));
}

// An empty database, created at construction and dropped at destruction.
class ScratchPostgresDatabase {
public:
    ScratchPostgresDatabase()
        : name_(QStringLiteral("zelvar_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter()))
    {
        ExecOnCluster(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name_));
    }
    ~ScratchPostgresDatabase()
    {
        try {
            ExecOnCluster(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        } catch (const Exception&) {
            // the cluster goes away with the run
        }
    }
    ScratchPostgresDatabase(const ScratchPostgresDatabase&) = delete;
    ScratchPostgresDatabase& operator=(const ScratchPostgresDatabase&) = delete;

    QString uri() const { return PostgresDatabaseUri(name_); }
    const QString& name() const { return name_; }

private:
    static std::atomic<int>& counter()
    {
        static std::atomic<int> value{0};
        return value;
    }
    QString name_;
};

} // namespace zelvartest
