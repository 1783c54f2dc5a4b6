/*
 * Installs two SQLite callbacks for the guard's lifetime: one decides, while a statement is
 * compiled, what it may touch; the other is polled while it runs and stops it after the deadline.
 * Both reach the guard through a raw pointer, so it must stay at one address and be destroyed
 * before the handle is closed.
 */
#include "server/SqliteReadGuard.h"

#include "platform/protocol/CallInterruption.h"
#include "server/ClientSqlRules.h"

#include <sqlite3.h>

namespace znmresce {

namespace {
// Virtual-machine steps between two looks at the clock.
constexpr int kStepsBetweenChecks = 1000;
} // namespace

SqliteReadGuard::SqliteReadGuard(sqlite3* handle, std::chrono::milliseconds timeLimit)
    : handle_(handle), timeLimit_(timeLimit)
{
    sqlite3_set_authorizer(handle_, authorize, this);
    sqlite3_progress_handler(handle_, kStepsBetweenChecks, checkTime, this);
}

SqliteReadGuard::~SqliteReadGuard()
{
    sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
    sqlite3_set_authorizer(handle_, nullptr, nullptr);
}

void SqliteReadGuard::startRun() { deadline_ = std::chrono::steady_clock::now() + timeLimit_; }

// The farthest time point means no deadline, so work on the handle between runs is not cut off by
// an old one.
void SqliteReadGuard::finishRun() { deadline_ = std::chrono::steady_clock::time_point::max(); }

int SqliteReadGuard::authorize(void* self, int action, const char* first, const char* second, const char*, const char*)
{
    auto* guard = static_cast<SqliteReadGuard*>(self);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ:
        return IsHiddenColumn(QString::fromUtf8(first), QString::fromUtf8(second)) ? SQLITE_IGNORE : SQLITE_OK;
    case SQLITE_FUNCTION: {
        const QString name = QString::fromUtf8(second);
        if (IsAllowedClientFunction(name))
            return SQLITE_OK;
        // Kept so that the statement being prepared can name the function in its error.
        guard->refusedFunction_ = name;
        return SQLITE_DENY;
    }
    default:
        return SQLITE_DENY;
    }
}

// Also stops a run whose call is over (a remote caller's deadline passed).
int SqliteReadGuard::checkTime(void* self)
{
    // A nonzero answer makes the running sqlite3_step fail with SQLITE_INTERRUPT.
    return std::chrono::steady_clock::now() > static_cast<SqliteReadGuard*>(self)->deadline_ || zdb::CallInterrupted()
               ? 1
               : 0;
}

} // namespace znmresce
