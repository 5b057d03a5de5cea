// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/learned_fit.h"

#include "core/support/json_helpers.h"

namespace sorvane {

LearnedFit LearnedFit::fromJson(const nlohmann::json& json) {
    support::requireObject(json, "learned fit");
    LearnedFit fit{support::requireDoubleArray(json, "curveDb"), support::requireInt64(json, "songCount")};
    // A count below one would weigh the next song by 1/0.
    if (fit.songCount < 1) throw support::JsonError("songCount: below 1");
    return fit;
}

nlohmann::ordered_json LearnedFit::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    support::putDoubleArray(json, "curveDb", curveDb);
    json["songCount"] = songCount;
    return json;
}

}  // namespace sorvane
