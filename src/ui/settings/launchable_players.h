// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The music and video players the tour offers to open when no supported application runs: a
// fixed table, kept to the players installed on this machine.
#include <QString>
#include <QStringList>

#include <vector>

#include "ui/settings/installed_applications.h"

namespace sorvane {

struct LaunchablePlayer {
    // The desktop file ids the player is installed under (Flatpak first), each a player identity.
    QStringList desktopIDs;
    QString name;
    QString icon;
};

struct LaunchablePlayers {
    LaunchablePlayers() = delete;

    static const std::vector<LaunchablePlayer>& table();
    // The rows of the table that are installed, in table order.
    static std::vector<LaunchablePlayer> installed(const InstalledApplications& applications);
    // The installed rows as found once per run in the standard folders.
    static const std::vector<LaunchablePlayer>& installedAtFirstUse();
    // Looks the player up again and starts it; false when it is gone or did not start.
    static bool launch(const QString& name, const InstalledApplications& applications);
};

}  // namespace sorvane
