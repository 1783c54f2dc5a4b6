#pragma once

// Slows down guessing one user's password: after a few failed logins in a
// row, that user's next login is refused unchecked until a wait has passed,
// a wait that doubles with each further failure up to a ceiling (a try
// during the wait counts as one). No thread ever sleeps for it. A good
// login clears the user's count.

#include <QHash>
#include <QString>
#include <chrono>
#include <functional>
#include <mutex>

namespace ztransport {

class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kFreeFailures = 3;
    static constexpr std::chrono::seconds kFirstWait{1};
    static constexpr std::chrono::seconds kLongestWait{300};

    explicit LoginThrottle(std::function<Clock::time_point()> now = Clock::now);

    // False while the user's wait runs. User codes match without regard to letter case.
    bool mayTry(const QString& user);
    void failed(const QString& user);
    void succeeded(const QString& user);

private:
    struct Record {
        int failures = 0;
        Clock::time_point lastFailure;
        Clock::time_point nextTry;
    };
    void forgetOld(Clock::time_point now);

    std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    QHash<QString, Record> records_;
};

} // namespace ztransport
