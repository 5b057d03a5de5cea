// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/recommendation_scope.h"

namespace sorvane {

// Converts a recommendation scope to its raw text and back. The two spellings appear in both
// directions and must stay equal, or a written scope could not be read again.
std::string_view rawValue(RecommendationScope scope) {
    return scope == RecommendationScope::song ? "song" : "taste";
}

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<RecommendationScope> fromRawValue<RecommendationScope>(std::string_view text) {
    // The comparison is exact, so "Song" gives no value.
    if (text == "song") return RecommendationScope::song;
    if (text == "taste") return RecommendationScope::taste;
    return std::nullopt;
}
}  // namespace sorvane::support
