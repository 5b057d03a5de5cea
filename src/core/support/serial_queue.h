// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial work queue: one thread runs submitted tasks and timers one at a time, in order.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

namespace sorvane::support {

class SerialQueue {
public:
    using Task = std::function<void()>;
    using Duration = std::chrono::steady_clock::duration;
    using TimerId = std::uint64_t;

    // How long the destructor lets queued work finish before dropping what has not started.
    static constexpr std::chrono::milliseconds defaultShutdownBound{2000};

    explicit SerialQueue(std::string label);
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }

    // True when called from a task or timer running on this queue.
    bool isCurrent() const;

    // Queues `task`; returns at once. Ignored after shutdown. An exception a task throws is dropped.
    void async(Task task);

    // Runs `work` on the queue and returns its result (or rethrows its exception). Called from the
    // queue's own thread it runs `work` in place. After shutdown `work` runs on the caller's thread.
    template <typename Work>
    std::invoke_result_t<Work&> sync(Work work) {
        using Result = std::invoke_result_t<Work&>;
        if (isCurrent()) return work();
        auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        auto future = packaged->get_future();
        if (!enqueue([packaged] { (*packaged)(); })) (*packaged)();
        return future.get();
    }

    // Runs `task` once on the queue after `delay`.
    TimerId after(Duration delay, Task task);

    // Runs `task` on the queue every `interval`, first after `firstDelay` (the interval when absent).
    TimerId every(Duration interval, Task task, std::optional<Duration> firstDelay = std::nullopt);

    // Stops a timer: it does not run again once this returns (a run in progress on the queue's
    // thread still finishes). Unknown or finished timers are ignored.
    void cancel(TimerId timer);

    // Waits until every task queued before this call has run, at most `bound`. Returns true when
    // they all ran. Called from the queue's own thread it returns false at once.
    bool drain(Duration bound);

    // Stops accepting work, cancels the timers, runs queued tasks until `bound` has passed, drops
    // the tasks not started by then, and joins the thread (a task in progress always finishes).
    // Later calls do nothing.
    void shutdown(Duration bound = defaultShutdownBound);

private:
    struct Timer {
        std::chrono::steady_clock::time_point deadline;
        std::optional<Duration> interval;
        std::shared_ptr<Task> task;
    };

    bool enqueue(Task task);
    TimerId addTimer(Duration firstDelay, std::optional<Duration> interval, Task task);
    void run();
    Task nextWork(std::unique_lock<std::mutex>& lock);
    Task takeDueTimer(std::chrono::steady_clock::time_point now);
    static void runGuarded(const Task& task);

    const std::string label_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<Task> tasks_;
    std::map<TimerId, Timer> timers_;
    TimerId nextTimerId_ = 1;
    std::uint64_t enqueuedCount_ = 0;
    std::uint64_t finishedCount_ = 0;
    bool accepting_ = true;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point stopDeadline_{};
    bool exited_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};

}  // namespace sorvane::support
