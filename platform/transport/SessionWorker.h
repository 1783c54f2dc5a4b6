#pragma once

// The one thread that does a session's work. A session's server and its
// database connections are made, used and destroyed on that thread only,
// one call after another.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ztransport {

class SessionWorker {
public:
    SessionWorker();
    // Finishes the work already handed over, then ends the thread.
    ~SessionWorker();
    SessionWorker(const SessionWorker&) = delete;
    SessionWorker& operator=(const SessionWorker&) = delete;

    // Runs `work` on the session's thread and waits for it; its exception
    // reaches the caller.
    void run(const std::function<void()>& work);

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace ztransport
