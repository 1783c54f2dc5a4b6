/*
 * Passes work from calling threads to one worker thread through a queue guarded by a mutex. run
 * queues a task and blocks on its future, while loop takes the tasks in order. Work must not call
 * run on its own worker: it would wait for a task that only this thread can start.
 */
#include "platform/transport/SessionWorker.h"

#include <exception>
#include <future>

namespace ztransport {

// thread_ is the last member, so the mutex, queue and flag exist before loop first uses them.
SessionWorker::SessionWorker() : thread_([this] { loop(); }) {}

SessionWorker::~SessionWorker()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SessionWorker::run(const std::function<void()>& work)
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.emplace_back([&task] { task(); });
    }
    wake_.notify_one();
    done.get();
}

void SessionWorker::loop()
{
    for (;;) {
        std::function<void()> next;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Waking with an empty queue means stopping; tasks queued before the stop are run
            // first.
            if (queue_.empty())
                return;
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        next();
    }
}

} // namespace ztransport
