#pragma once

// A fresh PostgreSQL database per test in the cluster of ZELVAR_PG_URI
// (which scripts/with-postgres.sh sets), dropped when the test ends.
// Without ZELVAR_PG_URI the PostgreSQL cases fail, except outside CI with
// ZELVAR_SKIP_PG=1, where they are skipped.

#include "platform/rtl/Exceptions.h"
#include "server/PostgresConnection.h"
#include "server/PostgresUri.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>

namespace zelvartest {

enum class PostgresAvailability { Available, Skipped, Missing };

inline PostgresAvailability PostgresState()
{
    if (!qEnvironmentVariableIsEmpty("ZELVAR_PG_URI"))
        return PostgresAvailability::Available;
    const bool ci = qEnvironmentVariable("CI") == QLatin1String("true");
    return !ci && qEnvironmentVariable("ZELVAR_SKIP_PG") == QLatin1String("1") ? PostgresAvailability::Skipped
                                                                                : PostgresAvailability::Missing;
}

// In a test body or SetUp: skips or fails the test when no cluster is given.
#define ZELVAR_REQUIRE_POSTGRES()                                                                          \
    do {                                                                                                   \
        switch (::zelvartest::PostgresState()) {                                                           \
        case ::zelvartest::PostgresAvailability::Available: break;                                         \
        case ::zelvartest::PostgresAvailability::Skipped:                                                  \
            GTEST_SKIP() << "PostgreSQL skipped: ZELVAR_SKIP_PG=1";                                        \
        case ::zelvartest::PostgresAvailability::Missing:                                                  \
            FAIL() << "ZELVAR_PG_URI is not set: run through scripts/with-postgres.sh (or, outside CI, "   \
                      "set ZELVAR_SKIP_PG=1 to skip the PostgreSQL cases)";                                \
        }                                                                                                  \
    } while (false)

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
