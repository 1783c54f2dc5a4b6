#pragma once

// The sessions of a server: one per login, found by the token the login
// gave. A token is good only on the connection that logged in (the peer
// address the login came from), until its logout, for a limited time
// without calls and for a limited time in all.

#include "platform/protocol/AppServer.h"
#include "platform/transport/SessionWorker.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ztransport {

using SessionClock = std::chrono::steady_clock;

struct SessionLimits {
    std::chrono::seconds idle{std::chrono::minutes(30)};
    std::chrono::seconds lifetime{std::chrono::hours(12)};
};

class Session {
public:
    Session(QString user, std::string peer) : user(std::move(user)), peer(std::move(peer)) {}
    // The server goes on the thread it was made and used on.
    ~Session() { worker.run([this] { server.reset(); }); }

    const QString user;
    const std::string peer;
    SessionWorker worker;
    std::unique_ptr<zdb::IAppServer> server;  // made, used and destroyed on `worker` only
};

class SessionTable {
public:
    explicit SessionTable(SessionLimits limits, std::function<SessionClock::time_point()> now = SessionClock::now);
    ~SessionTable();

    // Keeps the session and answers its new token.
    std::string add(std::shared_ptr<Session> session);
    // The session of `token` when it is still good for `peer`; an ended one
    // is dropped. Each find counts as a call.
    std::shared_ptr<Session> find(const std::string& token, const std::string& peer);
    void remove(const std::string& token);
    // Drops every ended session.
    void sweep();
    size_t size() const;

private:
    struct Entry {
        std::shared_ptr<Session> session;
        SessionClock::time_point issued;
        SessionClock::time_point lastCall;
    };
    bool ended(const Entry& entry, SessionClock::time_point now) const;

    SessionLimits limits_;
    std::function<SessionClock::time_point()> now_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace ztransport
