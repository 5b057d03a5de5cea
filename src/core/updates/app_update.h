// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An available update as the interface shows it, whichever source found it.
#include <optional>
#include <string>
#include <vector>

namespace sorvane {

struct AppUpdate {
    std::string shortVersion;
    std::string downloadURL;                     // always https
    std::optional<std::string> releaseNotesURL;  // only when https
    std::vector<std::string> highlights;         // newest release first

    friend bool operator==(const AppUpdate&, const AppUpdate&) = default;
};

}  // namespace sorvane
