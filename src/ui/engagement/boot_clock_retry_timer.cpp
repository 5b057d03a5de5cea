// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/boot_clock_retry_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QTimer>

#include <cmath>
#include <cstdint>

namespace sorvane {

// Turns a timerfd into a single callback. start() stores the callback and arms the descriptor, the
// notifier reports it readable on the event loop, and expired() drains it and runs the callback.
// The active_ flag decides whether an expiry still counts, so one arriving after stop() does
// nothing.
BootClockRetryTimer::BootClockRetryTimer(QObject* parent) : QObject(parent) {
    descriptor_ = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (descriptor_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &BootClockRetryTimer::expired);
}

BootClockRetryTimer::~BootClockRetryTimer() {
    // The notifier goes first so that it never watches a closed descriptor.
    notifier_.reset();
    if (descriptor_ >= 0) close(descriptor_);
}

void BootClockRetryTimer::start(double seconds, std::function<void()> fire) {
    fire_ = std::move(fire);
    active_ = true;
    // A zero it_value would disarm the timerfd, hence the 1 ms floor. 1.5 s splits into 1 s and
    // 500000000 ns.
    double whole = std::floor(std::max(seconds, 0.001));
    itimerspec outgoing{};
    outgoing.it_value.tv_sec = static_cast<time_t>(whole);
    outgoing.it_value.tv_nsec = static_cast<long>((std::max(seconds, 0.001) - whole) * 1e9);
    if (descriptor_ < 0 || timerfd_settime(descriptor_, 0, &outgoing, nullptr) != 0) {
        // No boot-clock timer: fall back to the monotonic clock of the event loop.
        QTimer::singleShot(static_cast<int>(seconds * 1000.0), this, &BootClockRetryTimer::expired);
    }
}

void BootClockRetryTimer::stop() {
    active_ = false;
    fire_ = nullptr;
    itimerspec disarm{};
    if (descriptor_ >= 0) timerfd_settime(descriptor_, 0, &disarm, nullptr);
}

void BootClockRetryTimer::expired() {
    if (descriptor_ >= 0) {
        std::uint64_t expirations = 0;
        // Without this read the descriptor stays readable and the notifier keeps firing.
        [[maybe_unused]] ssize_t got = read(descriptor_, &expirations, sizeof expirations);
    }
    if (!active_) return;
    active_ = false;
    // Moved out before the call, so the callback may itself call start().
    std::function<void()> fire = std::move(fire_);
    fire_ = nullptr;
    if (fire) fire();
}

}  // namespace sorvane
