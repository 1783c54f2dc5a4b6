/*
 * Keeps sessions by token and decides when each one ends. add stamps a session with its login
 * time, find renews the time of its last call, and ended compares both with the limits. Expiry is
 * noticed only when find or sweep looks at an entry, so sweep is what clears out sessions nobody
 * asks for.
 */
#include "platform/transport/Sessions.h"

#include "platform/transport/SessionToken.h"

#include <vector>

namespace ztransport {

SessionTable::SessionTable(SessionLimits limits, std::function<SessionClock::time_point()> now)
    : limits_(limits), now_(std::move(now))
{
}

SessionTable::~SessionTable() = default;

bool SessionTable::ended(const Entry& entry, SessionClock::time_point now) const
{
    // Reaching a limit exactly already ends the session. With the default 30 minutes and 12 hours,
    // a login at 08:00 that is used every minute still ends at 20:00, since issued is never
    // renewed.
    return now - entry.lastCall >= limits_.idle || now - entry.issued >= limits_.lifetime;
}

std::string SessionTable::add(std::shared_ptr<Session> session)
{
    const SessionClock::time_point now = now_();
    std::string token = NewSessionToken();
    const std::lock_guard<std::mutex> lock(mutex_);
    entries_[token] = Entry{std::move(session), now, now};
    return token;
}

// Sessions leave the table under the lock but are destroyed after it, so a
// session's last work never holds up the other sessions.
std::shared_ptr<Session> SessionTable::find(const std::string& token, const std::string& peer)
{
    // Declared before the lock, so it is destroyed after the lock is released; remove and sweep
    // rely on the same order.
    std::shared_ptr<Session> dropped;
    const SessionClock::time_point now = now_();
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = entries_.find(token);
    // A wrong peer gets the same answer as an unknown token, and neither renews nor drops the
    // session.
    if (found == entries_.end() || found->second.session->peer != peer)
        return nullptr;
    if (ended(found->second, now)) {
        dropped = std::move(found->second.session);
        entries_.erase(found);
        return nullptr;
    }
    found->second.lastCall = now;
    return found->second.session;
}

void SessionTable::remove(const std::string& token)
{
    std::shared_ptr<Session> removed;
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = entries_.find(token);
    if (found == entries_.end())
        return;
    // This gives up only the table's share; a caller still holding the session from find keeps it
    // alive until its call is over.
    removed = std::move(found->second.session);
    entries_.erase(found);
}

void SessionTable::sweep()
{
    std::vector<std::shared_ptr<Session>> removed;
    const SessionClock::time_point now = now_();
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (ended(it->second, now)) {
            removed.push_back(std::move(it->second.session));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t SessionTable::size() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

} // namespace ztransport
