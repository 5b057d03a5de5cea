// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user must be told about records left out of the settings because they could not be read:
// for the routes, the presets, the layouts and the places, the settings entry that keeps what was
// stored, and the names of the lost records where they could be read (a route by its display name).
// Nothing is set while every record was read.
#include <optional>
#include <string>
#include <vector>

namespace sorvane::support {

struct StoredRecordLosses {
    std::optional<std::string> routesBackupKey;
    std::vector<std::string> lostRouteNames;
    std::optional<std::string> presetsBackupKey;
    std::vector<std::string> lostPresetNames;
    std::optional<std::string> layoutsBackupKey;
    std::vector<std::string> lostLayoutNames;
    std::optional<std::string> placesBackupKey;
    std::vector<std::string> lostPlaceNames;

    friend bool operator==(const StoredRecordLosses&, const StoredRecordLosses&) = default;
};

}  // namespace sorvane::support
