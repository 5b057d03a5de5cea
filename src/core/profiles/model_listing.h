// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One model of the catalog as listed without decoding its profile.
#include <optional>
#include <string>

namespace sorvane {

struct ModelListing {
    std::string id;
    std::string modelName;
    std::optional<std::string> provider;
    std::optional<std::string> wearStyleRaw;

    bool operator==(const ModelListing&) const = default;
};

}  // namespace sorvane
