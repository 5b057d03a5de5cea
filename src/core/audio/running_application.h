// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An application the desktop reports as running: its process, bundle identifier and shown name.
#include <cstdint>
#include <optional>
#include <string>

namespace sorvane {

struct RunningApplication {
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::optional<std::string> localizedName;

    bool operator==(const RunningApplication&) const = default;
};

}  // namespace sorvane
