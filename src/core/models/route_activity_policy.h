// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a route pauses itself because its application went silent, and when it resumes because the
// application plays again. Pure and stateless: the paused state it resumes from is the route's health.
#include "core/models/route_activity_transition.h"
#include "core/models/route_health.h"

namespace sorvane::route_activity_policy {

// A live route whose application produces no output pauses; a route that is not live, is paused and
// whose application produces output resumes; everything else stays as it is.
RouteActivityTransition transition(RouteHealth currentHealth, bool isLive, bool isRunningOutput);

}  // namespace sorvane::route_activity_policy
