// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The version and highlight lines of the release this build belongs to, shown without network access.
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

struct AppReleaseNotes {
    static constexpr std::string_view version = "2.9.3";
    static const std::vector<std::string>& highlights();
    // `highlights()` when `runningVersion` is exactly `version`, otherwise nothing.
    static std::vector<std::string> highlightsForRunningVersion(std::string_view runningVersion);
};

}  // namespace sorvane
