// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How Qt-free code reaches the main thread and tells time: the application passes queued calls onto
// the Qt main thread and a steady clock; tests pass a queue they drain and a clock they move.
#include <chrono>
#include <functional>

namespace sorvane::support {

// Runs work on the main thread later, never inside the call.
using MainExecutor = std::function<void(std::function<void()> work)>;

// Runs work on the main thread once at least delaySeconds have passed.
using DelayedMainExecutor = std::function<void(double delaySeconds, std::function<void()> work)>;

// Seconds on a clock that never goes backwards (not wall time).
using MonotonicClock = std::function<double()>;

// The machine's steady clock in seconds.
inline MonotonicClock steadyClock() {
    return [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
}

}  // namespace sorvane::support
