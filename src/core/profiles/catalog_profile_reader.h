// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the profiles of the shipped catalog one by one, so a damaged byte or a cut-off end costs the
// profile holding it and never the profiles around it.
#include <string_view>
#include <vector>

#include "core/models/headphone_profile.h"

namespace sorvane {

class CatalogProfileReader {
public:
    // Every profile the catalog text holds that decodes on its own, in file order, duplicates kept.
    // A catalog the strict parser accepts is read element by element; otherwise every object that
    // starts where a profile may start (after the opening bracket or a comma) is tried on its own.
    static std::vector<HeadphoneProfile> read(std::string_view text);
};

}  // namespace sorvane
