// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answer of a search over every catalog model: the first profiles in model order and the number
// of all matches.
#include "core/models/headphone_profile.h"

#include <cstdint>
#include <vector>

namespace sorvane {

struct GlobalSearchResults {
    std::vector<HeadphoneProfile> profiles;
    std::int64_t totalMatches = 0;
};

}  // namespace sorvane
