#pragma once

// The server's log: one line per login, refusal and error, on standard
// error. Outside text (a user code, a message) cannot break a line. Never
// give it a password or a hash.

#include <QString>
#include <mutex>

namespace ztransport {

class ServerLog {
public:
    void login(const QString& user, const std::string& peer);
    void refusal(const QString& call, const QString& user, const std::string& peer, const QString& why);
    void error(const QString& call, const QString& user, const std::string& peer, const QString& message);
    void note(const QString& text);

private:
    void write(const QString& line);
    std::mutex mutex_;
};

} // namespace ztransport
