#pragma once

// Lets long work inside a server learn that the call it serves is over (its
// deadline passed, its caller went away), so it can stop instead of holding
// the session. The transport sets the probe around each call; an engine
// asks it between steps of a query.

#include <functional>

namespace zdb {

class CallInterruptionScope {
public:
    // For the life of the scope, CallInterrupted() on this thread asks `probe`.
    explicit CallInterruptionScope(std::function<bool()> probe);
    ~CallInterruptionScope();
    CallInterruptionScope(const CallInterruptionScope&) = delete;
    CallInterruptionScope& operator=(const CallInterruptionScope&) = delete;

private:
    std::function<bool()> probe_;
    const std::function<bool()>* outer_;
};

// False outside any scope.
bool CallInterrupted();

} // namespace zdb
