// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/serial_queue.h"

#include <pthread.h>

#include <algorithm>

namespace sorvane::support {

using Clock = std::chrono::steady_clock;

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)) {
    // The thread starts here in the body, once the mutex, the queues and the flags are built,
    // because run() uses them at once.
    thread_ = std::thread([this] { run(); });
    threadId_ = thread_.get_id();
    // Thread names are limited to 15 bytes; the tail of a reverse-DNS label is the telling part.
    const std::string name = label_.size() > 15 ? label_.substr(label_.size() - 15) : label_;
    pthread_setname_np(thread_.native_handle(), name.c_str());
}

SerialQueue::~SerialQueue() {
    shutdown();
    if (!thread_.joinable()) return;
    if (isCurrent()) {
        thread_.detach();  // destroyed by one of its own tasks
    } else {
        thread_.join();  // shut down earlier from one of its own tasks
    }
}

bool SerialQueue::isCurrent() const {
    return std::this_thread::get_id() == threadId_;
}

void SerialQueue::async(Task task) {
    enqueue(std::move(task));
}

bool SerialQueue::enqueue(Task task) {
    {
        std::lock_guard lock(mutex_);
        // Checked under the same lock as the push, so no task slips in behind shutdown(). The
        // false result lets sync() run the work itself; otherwise its future would never become
        // ready.
        if (!accepting_) return false;
        tasks_.push_back(std::move(task));
        ++enqueuedCount_;
    }
    wake_.notify_one();
    return true;
}

SerialQueue::TimerId SerialQueue::after(Duration delay, Task task) {
    return addTimer(delay, std::nullopt, std::move(task));
}

SerialQueue::TimerId SerialQueue::every(Duration interval, Task task, std::optional<Duration> firstDelay) {
    // A zero or negative interval would leave the timer due on every pass, and the thread would
    // never sleep.
    const Duration period = std::max<Duration>(interval, std::chrono::milliseconds(1));
    return addTimer(firstDelay.value_or(period), period, std::move(task));
}

SerialQueue::TimerId SerialQueue::addTimer(Duration firstDelay, std::optional<Duration> interval, Task task) {
    TimerId id = 0;
    {
        std::lock_guard lock(mutex_);
        // An id is used up even when the timer is refused. It then matches no entry, so a later
        // cancel() with it does nothing.
        id = nextTimerId_++;
        if (!accepting_) return id;
        timers_.emplace(id, Timer{Clock::now() + firstDelay, interval, std::make_shared<Task>(std::move(task))});
    }
    wake_.notify_one();
    return id;
}

void SerialQueue::cancel(TimerId timer) {
    // Declared before the lock guard and so destroyed after it: destroying a task runs the
    // destructors of its captures, and one that called back into the queue would deadlock on the
    // mutex.
    std::shared_ptr<Task> released;  // destroyed outside the lock
    std::lock_guard lock(mutex_);
    auto found = timers_.find(timer);
    if (found == timers_.end()) return;
    released = std::move(found->second.task);
    timers_.erase(found);
}

bool SerialQueue::drain(Duration bound) {
    if (isCurrent()) return false;
    std::unique_lock lock(mutex_);
    // The count serves as a ticket: with 7 enqueued and 5 finished, the wait ends at 7, however
    // many tasks arrive meanwhile. Timer runs are not counted.
    const std::uint64_t target = enqueuedCount_;
    // Tasks dropped at shutdown never raise the finished count, so the thread's exit must end the
    // wait too.
    finished_.wait_for(lock, bound, [&] { return finishedCount_ >= target || exited_; });
    return finishedCount_ >= target;
}

void SerialQueue::shutdown(Duration bound) {
    std::map<TimerId, Timer> cancelled;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        accepting_ = false;
        stopping_ = true;
        stopDeadline_ = Clock::now() + bound;
        cancelled.swap(timers_);
    }
    wake_.notify_all();
    cancelled.clear();
    if (!isCurrent() && thread_.joinable()) thread_.join();
}

void SerialQueue::run() {
    std::unique_lock lock(mutex_);
    while (Task work = nextWork(lock)) {
        lock.unlock();
        runGuarded(work);
        // Releases the task's captures while the mutex is still unlocked.
        work = nullptr;
        lock.lock();
    }
    exited_ = true;
    finished_.notify_all();
}

SerialQueue::Task SerialQueue::nextWork(std::unique_lock<std::mutex>& lock) {
    for (;;) {
        const auto now = Clock::now();
        // Tested before any task is taken: while stopping, queued tasks go on running until the
        // deadline, and what is left then is dropped.
        if (stopping_ && (tasks_.empty() || now >= stopDeadline_)) {
            std::deque<Task> dropped;
            dropped.swap(tasks_);
            lock.unlock();
            dropped.clear();
            lock.lock();
            return nullptr;
        }
        if (!tasks_.empty()) {
            Task task = std::move(tasks_.front());
            tasks_.pop_front();
            // The wrapper runs with the mutex released, so it locks again to count. The inner
            // guard swallows exceptions, so a failed task counts as finished and drain() does not
            // hang on it.
            return [this, task = std::move(task)] {
                runGuarded(task);
                std::lock_guard finishedLock(mutex_);
                ++finishedCount_;
                finished_.notify_all();
            };
        }
        // Timers are looked at only when no task is queued, so a long backlog delays them.
        if (Task due = takeDueTimer(now)) return due;
        if (timers_.empty()) {
            wake_.wait(lock);
        } else {
            auto earliest = timers_.begin()->second.deadline;
            for (const auto& [id, timer] : timers_) earliest = std::min(earliest, timer.deadline);
            wake_.wait_until(lock, earliest);
        }
    }
}

SerialQueue::Task SerialQueue::takeDueTimer(Clock::time_point now) {
    auto due = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        // The strict comparison gives equal deadlines to the lower id, the timer added first.
        if (it->second.deadline <= now && (due == timers_.end() || it->second.deadline < due->second.deadline))
            due = it;
    }
    if (due == timers_.end()) return nullptr;
    Timer& timer = due->second;
    // Shares ownership, so a cancel() during the run cannot destroy the task being executed.
    std::shared_ptr<Task> task = timer.task;
    if (timer.interval) {
        // Adding to the old deadline avoids drift. With a 100 ms interval and a deadline of 1000,
        // a run at 1030 is next due at 1100; one at 1250 finds 1100 already past and is next due
        // at 1350.
        timer.deadline += *timer.interval;
        if (timer.deadline <= now) timer.deadline = now + *timer.interval;  // missed runs coalesce
    } else {
        timers_.erase(due);
    }
    return [task] { (*task)(); };
}

void SerialQueue::runGuarded(const Task& task) {
    try {
        task();
    } catch (...) {
        // A failing task must not take the queue's thread down with it.
    }
}

}  // namespace sorvane::support
