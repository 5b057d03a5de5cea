// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/serial_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace sorvane::support {
namespace {

using namespace std::chrono_literals;

// Checks a queue that runs tasks one at a time, in order, on a single thread of its own. Work
// enters through async, sync or timers, and sync returns the task's result or rethrows its
// exception. The later tests cover the ways a queue ends: draining, cancelling timers, and a
// shutdown whose time bound decides whether waiting tasks still run.
TEST(SerialQueue, RunsTasksInSubmissionOrderOnItsOwnThread) {
    SerialQueue queue("test.order");
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 100; ++i) {
        queue.async([&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    }
    // This sync waits behind the 100 tasks, so both vectors are complete and can be read here
    // without a lock.
    const int answer = queue.sync([&] { return static_cast<int>(order.size()); });
    EXPECT_EQ(answer, 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    for (const auto& id : threads) EXPECT_EQ(id, threads.front());
    EXPECT_NE(threads.front(), std::this_thread::get_id());
}

TEST(SerialQueue, SurvivesThrowingTasksAndRethrowsFromSync) {
    SerialQueue queue("test.throw");
    // Nobody waits for this task, so its exception is dropped, and the queue's thread must live on
    // to serve the calls below.
    queue.async([] { throw std::runtime_error("lost"); });
    EXPECT_THROW(queue.sync([]() -> int { throw std::logic_error("seen"); }), std::logic_error);
    EXPECT_EQ(queue.sync([] { return 7; }), 7);
}

TEST(SerialQueue, SyncFromItsOwnThreadRunsInPlace) {
    SerialQueue queue("test.reentrant");
    // Queuing the inner call would deadlock, since the only thread that could run it is busy with
    // the outer one. It runs in place instead and gives 3.
    const int value = queue.sync([&] { return queue.sync([&] { return queue.isCurrent() ? 3 : -1; }); });
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, OneShotAndRepeatingTimersRunOnTheQueueUntilCancelled) {
    SerialQueue queue("test.timers");
    std::promise<bool> oneShot;
    queue.after(1ms, [&] { oneShot.set_value(queue.isCurrent()); });
    EXPECT_TRUE(oneShot.get_future().get());

    std::promise<void> thirdRun;
    int runs = 0;
    SerialQueue::TimerId timer = 0;
    // Started from the queue itself, so the timer cannot run before its id is stored.
    queue.sync([&] {
        timer = queue.every(1ms, [&] {
            if (++runs == 3) {
                // Cancelling from inside the timer's own callback must prevent a fourth run, which
                // would also set the promise twice.
                queue.cancel(timer);
                thirdRun.set_value();
            }
        });
    });
    thirdRun.get_future().get();
    // The counter is a plain int touched on the queue's thread, so the queue is stopped before the
    // test reads it.
    queue.shutdown();
    EXPECT_EQ(runs, 3);
}

TEST(SerialQueue, CancelledAndPendingTimersNeverRun) {
    std::atomic<int> runs{0};
    {
        SerialQueue queue("test.cancel");
        // With a delay of an hour, the test ends promptly only if destroying the queue discards
        // pending timers instead of waiting for them.
        const auto cancelled = queue.after(1h, [&] { ++runs; });
        queue.after(1h, [&] { ++runs; });
        queue.cancel(cancelled);
        queue.cancel(12345);  // unknown: ignored
    }
    EXPECT_EQ(runs.load(), 0);
}

TEST(SerialQueue, DrainWaitsForQueuedWork) {
    SerialQueue queue("test.drain");
    std::atomic<int> done{0};
    for (int i = 0; i < 50; ++i) queue.async([&] { ++done; });
    EXPECT_TRUE(queue.drain(1h));
    EXPECT_EQ(done.load(), 50);
    EXPECT_FALSE(queue.sync([&] { return queue.drain(1h); }));  // would wait for itself
}

TEST(SerialQueue, ShutdownRunsQueuedTasksWithinItsBound) {
    std::atomic<int> done{0};
    SerialQueue queue("test.shutdown");
    for (int i = 0; i < 50; ++i) queue.async([&] { ++done; });
    queue.shutdown(1h);
    EXPECT_EQ(done.load(), 50);
    queue.async([&] { ++done; });                // ignored after shutdown
    // After shutdown a sync still has to give its caller a result, whereas the async above is
    // simply dropped and leaves the count at 50.
    EXPECT_EQ(queue.sync([] { return 1; }), 1);  // runs on the caller
    EXPECT_EQ(done.load(), 50);
    EXPECT_TRUE(queue.drain(1h));
}

TEST(SerialQueue, ShutdownDropsTasksNotStartedByTheBound) {
    std::atomic<int> done{0};
    {
        SerialQueue queue("test.bound");
        std::promise<void> shutDown;
        queue.async([&] {
            queue.shutdown(0ms);  // bound already over: the tasks behind this one are dropped
            ++done;
            shutDown.set_value();
        });
        // Whether this is queued before or after the shutdown call, it must not run: the count
        // stays 1 instead of reaching 101.
        queue.async([&] { done += 100; });
        // Waiting here makes sure the zero bound is applied from inside the first task before the
        // destructor runs.
        shutDown.get_future().wait();
    }
    EXPECT_EQ(done.load(), 1);
}

}  // namespace
}  // namespace sorvane::support
