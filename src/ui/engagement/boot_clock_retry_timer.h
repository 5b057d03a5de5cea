// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The retry timer of the application: a timerfd on CLOCK_BOOTTIME, so time spent in system
// sleep counts toward the delay; it fires on the thread that owns it.
#include <QObject>
#include <QSocketNotifier>

#include <memory>

#include "ui/engagement/retry_timer.h"

namespace sorvane {

class BootClockRetryTimer final : public QObject, public RetryTimer {
    Q_OBJECT
public:
    explicit BootClockRetryTimer(QObject* parent = nullptr);
    ~BootClockRetryTimer() override;

    void start(double seconds, std::function<void()> fire) override;
    void stop() override;
    bool isActive() const override { return active_; }

private:
    void expired();

    int descriptor_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> fire_;
    bool active_ = false;
};

}  // namespace sorvane
