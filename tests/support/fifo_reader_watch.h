// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs code that must refuse a FIFO without opening it, so that a missing refusal fails the test at
// once instead of hanging it: while the code runs on another thread, this one stands by as the FIFO's
// writer. A reader blocked in open() lets a non-blocking writer open, so the moment the code opens the
// FIFO for reading the writer opens and closes again; the blocked open returns and its reads end.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace sorvane::testing {

// Calls `call` and returns whether it opened `fifo` for reading meanwhile.
inline bool callOpensFifo(const std::filesystem::path& fifo, const std::function<void()>& call) {
    std::atomic<bool> done = false;
    std::thread caller([&] {
        call();
        done = true;
    });
    bool opened = false;
    while (!done) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            opened = true;
            ::close(writer);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    caller.join();
    return opened;
}

}  // namespace sorvane::testing
