// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engagement/nudge_rules.h"

#include <algorithm>

namespace sorvane {

// Chooses at most one suggestion card from the stored engagement state and the current routes, and
// trims the record of shown cards in place. The choice is a chain of early returns, so the order
// of the tests is the priority order, and it reads the state without changing it.
void NudgeRules::pruneImpressions(RetentionStateV1& state, support::Date now) {
    // An impression exactly 604800 seconds old stays; a later one than now gives a negative age
    // and stays too.
    std::erase_if(state.nudgeImpressions, [&](support::Date shown) {
        return now.secondsSince2001() - shown.secondsSince2001() > impressionWindowSeconds;
    });
}

std::optional<RetentionNudge> NudgeRules::candidate(const RetentionStateV1& state, const std::vector<AppRoute>& routes,
                                                    bool headphoneOutputPresent, bool launchAtLoginEnabled) {
    auto anyRoute = [&](auto predicate) { return std::any_of(routes.begin(), routes.end(), predicate); };
    // Trouble comes first: three failed starts outrank even an unshown activation card.
    if (state.routeStartFailureCount >= failedStartsForFeedback || state.feedbackEligibleAfterNudgeDismissal) {
        return RetentionNudge::feedback;
    }
    if (state.activatedAt && !state.activationSuccessShown) return RetentionNudge::activationSuccess;
    // True for an empty list as well, hence the separate check for routes below.
    bool allUntuned = std::all_of(routes.begin(), routes.end(), [](const AppRoute& route) {
        return route.selectedGenre == GenrePreset::flat && !route.aiTuneScope;
    });
    if (state.valueDays.size() >= 2 && !routes.empty() && allUntuned) return RetentionNudge::tryTuning;
    if (state.valueDays.size() >= 3 && headphoneOutputPresent &&
        !anyRoute([](const AppRoute& route) { return route.correctionProfileID.has_value(); })) {
        return RetentionNudge::addCorrection;
    }
    // Counts days of app routes, not valueDays, so player listening alone does not lead here.
    if (state.appRouteValueDays.size() >= 2 && anyRoute([](const AppRoute& route) {
            return route.kind == RouteKind::appTap && route.activationMode == RouteActivationMode::on;
        })) {
        return RetentionNudge::enableAuto;
    }
    if (state.valueDays.size() >= 3 && !launchAtLoginEnabled &&
        anyRoute([](const AppRoute& route) { return route.activationMode == RouteActivationMode::automatic; })) {
        return RetentionNudge::launchAtLogin;
    }
    return std::nullopt;
}

}  // namespace sorvane
