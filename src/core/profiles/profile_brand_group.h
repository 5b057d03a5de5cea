// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One brand of the correction catalog as the profile picker shows it: name, badge monogram,
// number of profiles and its place among the popular brands.
#include <cstdint>
#include <limits>
#include <string>

namespace sorvane {

struct ProfileBrandGroup {
    static constexpr std::int64_t notPopularRank = std::numeric_limits<std::int64_t>::max();

    std::string name;
    std::string monogram;
    std::int64_t profileCount = 0;
    bool isPopular = false;
    std::int64_t popularRank = notPopularRank;

    const std::string& id() const { return name; }
    bool operator==(const ProfileBrandGroup&) const = default;
};

}  // namespace sorvane
