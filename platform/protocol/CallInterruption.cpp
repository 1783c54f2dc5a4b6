/*
 * Keeps a per-thread pointer to the innermost scope's probe; each scope restores the one it
 * replaced, so scopes must end in reverse order.
 */
#include "platform/protocol/CallInterruption.h"

namespace zdb {

namespace {

thread_local const std::function<bool()>* currentProbe = nullptr;

} // namespace

CallInterruptionScope::CallInterruptionScope(std::function<bool()> probe)
    : probe_(std::move(probe)), outer_(currentProbe)
{
    currentProbe = &probe_;
}

CallInterruptionScope::~CallInterruptionScope() { currentProbe = outer_; }

bool CallInterrupted() { return currentProbe && (*currentProbe)(); }

} // namespace zdb
