// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What AI Tune shapes a route for: the song playing now, or the listener's taste.
#include <optional>
#include <string_view>

#include "core/support/raw_value.h"

namespace sorvane {

enum class RecommendationScope {
    song,
    taste
};

std::string_view rawValue(RecommendationScope scope);

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<RecommendationScope> fromRawValue<RecommendationScope>(std::string_view text);
}  // namespace sorvane::support
