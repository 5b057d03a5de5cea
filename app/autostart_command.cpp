// SPDX-License-Identifier: GPL-3.0-or-later
#include "autostart_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sorvane {

// Looks the installed name up on the search path and returns it only if the match is the running
// binary itself; otherwise the running path is kept.
QString AutostartCommand::forBinary(const QString& runningBinary, const QStringList& searchPath) {
    const QString name = QString::fromLatin1(installedName);
    const QString found = QStandardPaths::findExecutable(name, searchPath);
    if (found.isEmpty()) return runningBinary;
    const QString running = QFileInfo(runningBinary).canonicalFilePath();
    // Canonical paths resolve symlinks, so a link on PATH matches its target; a path that no
    // longer exists gives an empty string.
    return !running.isEmpty() && QFileInfo(found).canonicalFilePath() == running ? name : runningBinary;
}

QString AutostartCommand::forThisProcess() {
    return forBinary(QCoreApplication::applicationFilePath(),
                     qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts));
}

}  // namespace sorvane
