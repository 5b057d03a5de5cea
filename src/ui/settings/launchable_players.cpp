// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/launchable_players.h"

#include <algorithm>

namespace sorvane {

// Keeps a fixed list of known players and narrows it to those InstalledApplications can find. The
// table is built once and shared by reference; installed() copies matching rows out of it, and
// launch() goes back to it by name to get the desktop ids to start. Names therefore act as keys
// and have to stay unique in the table.
const std::vector<LaunchablePlayer>& LaunchablePlayers::table() {
    static const std::vector<LaunchablePlayer> rows = {
        {{QStringLiteral("org.gnome.Rhythmbox3"), QStringLiteral("rhythmbox")},
         QStringLiteral("Rhythmbox"),
         QStringLiteral("music.note")},
        {{QStringLiteral("com.spotify.Client"), QStringLiteral("spotify")},
         QStringLiteral("Spotify"),
         QStringLiteral("waveform")},
        {{QStringLiteral("org.videolan.VLC"), QStringLiteral("vlc")}, QStringLiteral("VLC"), QStringLiteral("play.tv")},
        {{QStringLiteral("org.gnome.Podcasts"), QStringLiteral("gnome-podcasts")},
         QStringLiteral("Podcasts"),
         QStringLiteral("mic")},
        {{QStringLiteral("org.kde.elisa"), QStringLiteral("elisa")},
         QStringLiteral("Elisa"),
         QStringLiteral("waveform")},
        {{QStringLiteral("tv.plex.Plexamp"), QStringLiteral("plexamp")},
         QStringLiteral("Plexamp"),
         QStringLiteral("hifispeaker")},
    };
    return rows;
}

std::vector<LaunchablePlayer> LaunchablePlayers::installed(const InstalledApplications& applications) {
    std::vector<LaunchablePlayer> found;
    std::copy_if(table().begin(), table().end(), std::back_inserter(found),
                 [&](const LaunchablePlayer& player) { return applications.find(player.desktopIDs).has_value(); });
    return found;
}

const std::vector<LaunchablePlayer>& LaunchablePlayers::installedAtFirstUse() {
    // Built on the first call and kept until the process ends, so a player installed or removed
    // meanwhile does not change this list.
    static const std::vector<LaunchablePlayer> found = installed(InstalledApplications::standard());
    return found;
}

bool LaunchablePlayers::launch(const QString& name, const InstalledApplications& applications) {
    const auto row = std::find_if(table().begin(), table().end(),
                                  [&](const LaunchablePlayer& player) { return player.name == name; });
    // A name that is not in the table starts nothing, so callers can't launch arbitrary programs
    // through here.
    if (row == table().end()) return false;
    // Searched again in the caller's folders instead of relying on the cached list, which may be
    // out of date by now.
    const auto application = applications.find(row->desktopIDs);
    return application && InstalledApplications::launch(*application);
}

}  // namespace sorvane
