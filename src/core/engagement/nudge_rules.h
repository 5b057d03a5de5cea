// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules that pick the suggestion card to show, and the rolling window of shown cards.
#include <optional>
#include <vector>

#include "core/engagement/retention_state_v1.h"
#include "core/models/app_route.h"

namespace sorvane {

struct NudgeRules {
    static constexpr double impressionWindowSeconds = 604800.0;
    static constexpr std::size_t impressionLimit = 2;
    static constexpr std::int64_t failedStartsForFeedback = 3;

    // Keeps the impressions at most seven days before `now` (and any later than it), in order.
    static void pruneImpressions(RetentionStateV1& state, support::Date now);
    // The first nudge whose condition holds, highest priority first; none when no rule applies.
    static std::optional<RetentionNudge> candidate(const RetentionStateV1& state, const std::vector<AppRoute>& routes,
                                                   bool headphoneOutputPresent, bool launchAtLoginEnabled);
};

}  // namespace sorvane
