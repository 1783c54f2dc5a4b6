/*
 * Switches Abseil's mutex deadlock detection off for the whole process; calls after the first
 * change nothing.
 */
#include "platform/transport/LockOrderChecks.h"

#include <absl/synchronization/mutex.h>

#include <mutex>

namespace ztransport {

void TurnLockOrderChecksOff()
{
    static std::once_flag once;
    std::call_once(once, [] { absl::SetMutexDeadlockDetectionMode(absl::OnDeadlockCycle::kIgnore); });
}

} // namespace ztransport
