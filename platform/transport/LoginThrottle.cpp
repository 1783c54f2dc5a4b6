/*
 * Keeps one record per upper-cased user code, from which mayTry reads the end of the wait that
 * failed sets and succeeded wipes.
 */
#include "platform/transport/LoginThrottle.h"

#include <algorithm>

namespace ztransport {

namespace {

// Past this many users with failures, those quiet for longer than the
// longest wait are forgotten.
constexpr qsizetype kRecordsKept = 10000;

} // namespace

LoginThrottle::LoginThrottle(std::function<Clock::time_point()> now) : now_(std::move(now)) {}

bool LoginThrottle::mayTry(const QString& user)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = records_.constFind(user.toUpper());
    return found == records_.cend() || now_() >= found->nextTry;
}

void LoginThrottle::failed(const QString& user)
{
    const Clock::time_point now = now_();
    const std::lock_guard<std::mutex> lock(mutex_);
    if (records_.size() >= kRecordsKept)
        forgetOld(now);
    Record& record = records_[user.toUpper()];
    ++record.failures;
    record.lastFailure = now;
    // The third failure gives 0 doublings and a wait of 1 s, the fourth 2 s, the eleventh 256 s;
    // the twelfth would give 512 s and is held at 300. Before the third the result is negative and
    // there is no wait. The cap of 16 keeps the shift within an int.
    const int doublings = std::min(record.failures - kFreeFailures, 16);
    record.nextTry = doublings < 0 ? now : now + std::min<Clock::duration>(kFirstWait * (1 << doublings), kLongestWait);
}

void LoginThrottle::succeeded(const QString& user)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    records_.remove(user.toUpper());
}

void LoginThrottle::forgetOld(Clock::time_point now)
{
    records_.removeIf([now](const QHash<QString, Record>::iterator it) {
        return now - it->lastFailure > kLongestWait && now >= it->nextTry;
    });
}

} // namespace ztransport
