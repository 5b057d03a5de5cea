#include "application_relauncher.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QProcess>

namespace sorvane {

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
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

void ApplicationRelauncher::setInstanceHooks(std::function<void()> release, std::function<void()> reclaim) {
    hooks_.releaseInstance = std::move(release);
    hooks_.reclaimInstance = std::move(reclaim);
}

bool ApplicationRelauncher::relaunch() {
    if (hooks_.releaseInstance) hooks_.releaseInstance();
    const bool started = hooks_.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    if (!started) {
        if (hooks_.reclaimInstance) hooks_.reclaimInstance();
        return false;
    }
    hooks_.quit();
    return true;
}

}  // namespace sorvane
