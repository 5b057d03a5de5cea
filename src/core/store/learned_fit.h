// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What AI Tune has settled on for one pairing of correction profile and genre: the running average of
// its curves and how many songs went into it.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace sorvane {

struct LearnedFit {
    std::vector<double> curveDb;
    std::int64_t songCount = 1;

    // Both keys required; the curve must be finite numbers and songCount at least 1. Throws
    // support::JsonError.
    static LearnedFit fromJson(const nlohmann::json& json);
    // Throws support::JsonError when a number is not finite.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const LearnedFit&, const LearnedFit&) = default;
};

}  // namespace sorvane
