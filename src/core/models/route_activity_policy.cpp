// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/route_activity_policy.h"

namespace sorvane::route_activity_policy {

// Chooses between pausing, resuming and leaving a route alone. Liveness is tested first, so a live
// route never resumes, even when its health says paused.
RouteActivityTransition transition(RouteHealth currentHealth, bool isLive, bool isRunningOutput) {
    if (isLive) return isRunningOutput ? RouteActivityTransition::none : RouteActivityTransition::autoPause;
    // Health must be exactly paused; a lost or blocked route stays put although its application
    // plays.
    if (isRunningOutput && currentHealth == RouteHealth::paused) return RouteActivityTransition::autoResume;
    return RouteActivityTransition::none;
}

}  // namespace sorvane::route_activity_policy
