// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command the login item starts Zephra with: the installed name ("zephra") when the running
// binary is the one the session finds under that name on its search path, so the entry survives
// upgrades and moves of the install prefix; the absolute path of an uninstalled build otherwise.
#include <QString>
#include <QStringList>

namespace sorvane {

struct AutostartCommand {
    static constexpr const char* installedName = "zephra";

    // `searchPath`: the folders the session looks commands up in, in order (PATH).
    static QString forBinary(const QString& runningBinary, const QStringList& searchPath);
    // The same for this process under this session's PATH.
    static QString forThisProcess();
};

}  // namespace sorvane
