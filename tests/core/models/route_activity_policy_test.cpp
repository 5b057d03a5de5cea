// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/route_activity_policy.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Runs one decision function over each route health with the four combinations of its two flags.
// Health matters in just one of them: false and true resumes a paused route and leaves the others
// alone. True and false pauses whatever the health.
TEST(RouteActivityPolicy, PausesSilentLiveRoutesAndResumesOnlyPausedOnes) {
    for (RouteHealth health : allRouteHealths) {
        SCOPED_TRACE(rawValue(health));
        EXPECT_EQ(route_activity_policy::transition(health, true, false), RouteActivityTransition::autoPause);
        EXPECT_EQ(route_activity_policy::transition(health, true, true), RouteActivityTransition::none);
        EXPECT_EQ(route_activity_policy::transition(health, false, false), RouteActivityTransition::none);
        EXPECT_EQ(route_activity_policy::transition(health, false, true),
                  health == RouteHealth::paused ? RouteActivityTransition::autoResume : RouteActivityTransition::none);
    }
}

}  // namespace
}  // namespace sorvane
