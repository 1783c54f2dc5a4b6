#pragma once

// What keeps SQL on the read-only SQLite connection harmless: an authorizer
// that lets it compile nothing but reads calling the functions of
// ClientSqlRules, with hidden columns read as NULL, and a time limit on each
// run (a progress handler that interrupts the statement).

#include <QString>
#include <chrono>

struct sqlite3;

namespace znmresce {

class SqliteReadGuard {
public:
    SqliteReadGuard(sqlite3* handle, std::chrono::milliseconds timeLimit);
    ~SqliteReadGuard();
    SqliteReadGuard(const SqliteReadGuard&) = delete;
    SqliteReadGuard& operator=(const SqliteReadGuard&) = delete;

    // Before preparing: forgets the last refused function.
    void startPrepare() { refusedFunction_.clear(); }
    // The function the authorizer refused in the last prepare, if any.
    const QString& refusedFunction() const { return refusedFunction_; }

    // The time limit runs from here until finishRun().
    void startRun();
    void finishRun();
    std::chrono::milliseconds timeLimit() const { return timeLimit_; }

private:
    static int authorize(void* self, int action, const char* first, const char* second, const char*, const char*);
    static int checkTime(void* self);

    sqlite3* handle_;
    std::chrono::milliseconds timeLimit_;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    QString refusedFunction_;
};

} // namespace znmresce
