// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/system/background_work.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <mutex>

namespace sorvane::background_work {

// Queues work on a lazily created thread pool shared by its callers.
void start(std::function<void()> work) {
    pool().start(std::move(work));
}

QThreadPool& pool() {
    static std::mutex guard;
    static QPointer<QThreadPool> instance;
    std::lock_guard lock(guard);
    // The QPointer turns null when the application object deletes the pool, so a later call makes
    // a new one.
    if (!instance) {
        instance = new QThreadPool(QCoreApplication::instance());
        instance->setObjectName(QStringLiteral("background work"));
    }
    return *instance;
}

}  // namespace sorvane::background_work
