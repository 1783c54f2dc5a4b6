#pragma once

// Whether the PostgreSQL cases run: they take their cluster from
// ZELVAR_PG_URI (which scripts/with-postgres.sh sets). Without it they fail,
// except outside CI with ZELVAR_SKIP_PG=1, where they are skipped.

#include "tests/support/ScratchPostgres.h"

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

} // namespace zelvartest
