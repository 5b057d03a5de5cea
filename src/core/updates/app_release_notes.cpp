// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/app_release_notes.h"

namespace sorvane {

// Holds a fixed list of release highlight lines and returns a copy only when the running version
// matches the compiled-in one. The list is a function-local static, built on the first call to
// highlights() and then shared by reference.
const std::vector<std::string>& AppReleaseNotes::highlights() {
    static const std::vector<std::string> lines{
        "Fixes AI Tune's indicators vanishing on 2.9.2 \u2014 the recommendation marks are back on every band",
        "Fixes a subtle volume pumping on steady music introduced in 2.9.2",
        "Song memory now recognizes a partial listen and fills in the rest on later plays, instead of mislabeling "
        "it as fully learned",
        "A clear reminder now appears if System Audio Recording gets turned off, with a direct link to re-enable it",
        "Onboarding now offers one-click buttons to open Rhythmbox, Spotify, or VLC so Zephra can find them",
    };
    return lines;
}

std::vector<std::string> AppReleaseNotes::highlightsForRunningVersion(std::string_view runningVersion) {
    if (runningVersion != version) return {};
    return highlights();
}

}  // namespace sorvane
