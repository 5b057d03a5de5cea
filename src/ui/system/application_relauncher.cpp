// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_relauncher.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QProcess>

namespace sorvane {

// Restarts the application by launching its own executable again and then quitting. C++ callers
// and the QML engine get the same object, through shared() and create(). relaunch() drives the
// hooks in a fixed order: release, start, then quit on success or reclaim on failure. The release
// and reclaim hooks start out empty and are skipped until they are set.
ApplicationRelauncher::ApplicationRelauncher()
    : hooks_{[](const QString& program, const QStringList& arguments) {
                 return QProcess::startDetached(program, arguments);
             },
             {},
             {},
             [] { QCoreApplication::quit(); }} {}

ApplicationRelauncher& ApplicationRelauncher::shared() {
    static ApplicationRelauncher relauncher;
    return relauncher;
}

ApplicationRelauncher* ApplicationRelauncher::create(QQmlEngine*, QJSEngine*) {
    // The object is a function-local static, so the QML engine must not take ownership and delete
    // it.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

QStringList ApplicationRelauncher::argumentsForRelaunch(const QStringList& arguments) {
    static const QStringList oneShot{QStringLiteral("--login-item"), QStringLiteral("--about")};
    QStringList kept;
    for (const QString& argument : arguments) {
        // Only exact matches are dropped: `--about` goes, `--about=x` would stay.
        if (!oneShot.contains(argument)) kept.append(argument);
    }
    return kept;
}

void ApplicationRelauncher::setInstanceHooks(std::function<void()> release, std::function<void()> reclaim) {
    hooks_.releaseInstance = std::move(release);
    hooks_.reclaimInstance = std::move(reclaim);
}

bool ApplicationRelauncher::relaunch() {
    if (hooks_.releaseInstance) hooks_.releaseInstance();
    // mid(1) drops the program path, which start receives separately.
    const bool started = hooks_.start(QCoreApplication::applicationFilePath(),
                                      argumentsForRelaunch(QCoreApplication::arguments().mid(1)));
    if (!started) {
        if (hooks_.reclaimInstance) hooks_.reclaimInstance();
        return false;
    }
    hooks_.quit();
    return true;
}

}  // namespace sorvane
