// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_thread_executors.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace sorvane {

// Both executors look up the application object when called, so it must exist by then; work is
// queued even from the main thread and runs after the current call returns.
support::MainExecutor MainThreadExecutors::onMain() {
    return [](std::function<void()> work) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
    };
}

support::DelayedMainExecutor MainThreadExecutors::onMainAfter() {
    return [](double delaySeconds, std::function<void()> work) {
        // Negative delays become zero and fractions round up: 0.0004 s waits 1 ms.
        const auto delay =
            std::chrono::milliseconds(static_cast<long long>(std::ceil(std::max(0.0, delaySeconds) * 1000)));
        QTimer::singleShot(delay, QCoreApplication::instance(), std::move(work));
    };
}

}  // namespace sorvane
