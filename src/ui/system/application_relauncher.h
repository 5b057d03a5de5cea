// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starts Zephra again and quits this instance, but only once the new process has started: a start
// that fails leaves the running desk as it was. The running instance gives up its single-instance
// name first, so the new process owns the session rather than handing itself back to this one.
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace sorvane {

class ApplicationRelauncher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Hooks {
        // Starts the program detached; true when it started.
        std::function<bool(const QString& program, const QStringList& arguments)> start;
        // Gives up and takes back the single-instance name around the start; unset: nothing to do.
        std::function<void()> releaseInstance;
        std::function<void()> reclaimInstance;
        std::function<void()> quit;
    };

    // The process's relauncher: starts the same executable with this start's arguments and quits the
    // application, until the hooks are replaced.
    static ApplicationRelauncher& shared();
    // The arguments a new start keeps: all but those that only concern this start (a hidden start at
    // login, the About window), so a relaunch always shows the desk.
    static QStringList argumentsForRelaunch(const QStringList& arguments);
    static ApplicationRelauncher* create(QQmlEngine*, QJSEngine*);

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    void setInstanceHooks(std::function<void()> release, std::function<void()> reclaim);

    // True when the new process started and this one is quitting.
    Q_INVOKABLE bool relaunch();

private:
    ApplicationRelauncher();

    Hooks hooks_;
};

}  // namespace sorvane
