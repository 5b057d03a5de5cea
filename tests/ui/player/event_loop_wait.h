// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spins the current thread's event loop until a condition holds or a time limit passes. The default
// limit is one only a hang reaches, not a loaded machine running the sanitizer builds.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace sorvane::testing {

inline bool waitUntil(const std::function<bool()>& condition, int limitMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace sorvane::testing
