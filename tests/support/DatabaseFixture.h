#pragma once

// Test databases for GoogleTest fixtures, on either backend, and the
// instantiation of a parameterised fixture's cases on both.

#include "tests/support/PostgresTestDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace zelvartest {

// Makes `database` on `backend`, with the cheap password hashes of the
// tests. On PostgreSQL without a cluster it skips or fails the test as
// PostgresState() says and leaves `database` empty: the caller returns.
inline void MakeTestDatabase(Backend backend, std::unique_ptr<TestDatabase>& database,
                             const QString& fileName = QStringLiteral("znmresce.db"))
{
    qputenv("ZELVAR_PWHASH_LIMITS", "min");
    database.reset();
    if (backend == Backend::Postgres)
        ZELVAR_REQUIRE_POSTGRES();
    database = std::make_unique<TestDatabase>(backend, fileName);
}

inline std::string BackendParamName(const ::testing::TestParamInfo<Backend>& info)
{
    return BackendName(info.param);
}

} // namespace zelvartest

// Runs the cases of `Fixture` (a ::testing::WithParamInterface<Backend>) on
// an SQLite file and on a PostgreSQL database.
#define ZELVAR_ON_BOTH_BACKENDS(Fixture)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Backends, Fixture,                                                              \
                             ::testing::Values(::zelvartest::Backend::Sqlite, ::zelvartest::Backend::Postgres), \
                             ::zelvartest::BackendParamName)
