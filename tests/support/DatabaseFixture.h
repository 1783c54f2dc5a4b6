#pragma once

// Test databases for GoogleTest fixtures, on either backend, and the
// instantiation of a parameterised fixture's cases on both.

#include "tests/support/PostgresTestDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>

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

inline auto BothBackends()
{
    return ::testing::Values(Backend::Sqlite, Backend::Postgres);
}

// A fixture with SetUpOn(Backend), set up on the backend of the parameter.
template <class Fixture>
class OnBackend : public Fixture, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override { this->SetUpOn(GetParam()); }
};

// The same for the cases that are about SQLite files.
template <class Fixture>
class OnSqlite : public Fixture {
protected:
    void SetUp() override { this->SetUpOn(Backend::Sqlite); }
};

// A table of cases, each on both backends: the parameter is (backend, case).
template <class Fixture, class Case>
class OnBackendWithCase : public Fixture, public ::testing::WithParamInterface<std::tuple<Backend, Case>> {
protected:
    void SetUp() override { this->SetUpOn(std::get<0>(this->GetParam())); }
    const Case& TheCase() const { return std::get<1>(this->GetParam()); }
};

// "<case name>_<backend>", for cases with a `name`.
template <class Case>
std::string BackendAndCaseName(const ::testing::TestParamInfo<std::tuple<Backend, Case>>& info)
{
    return std::string(std::get<1>(info.param).name) + '_' + BackendName(std::get<0>(info.param));
}

} // namespace zelvartest

// Runs the cases of `Fixture` (a ::testing::WithParamInterface<Backend>) on
// an SQLite file and on a PostgreSQL database.
#define ZELVAR_ON_BOTH_BACKENDS(Fixture)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Backends, Fixture,                                                              \
                             ::zelvartest::BothBackends(), ::zelvartest::BackendParamName)
