// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers of the settings screen's recap line: listening days of the last week, tuned
// minutes, restored routes and features used.
#include <cstdint>

#include "core/engagement/local_calendar.h"
#include "core/engagement/retention_state_v1.h"

namespace sorvane {

struct WeeklyRecap {
    std::int64_t listeningDays = 0;
    std::int64_t tunedMinutes = 0;
    std::int64_t restoredRoutes = 0;
    std::int64_t featuresUsed = 0;

    static constexpr double windowSeconds = 604800.0;

    // Value days that began at most seven days before `now` (later days count too; keys that do
    // not parse do not), tuned seconds in whole minutes (halves away from zero).
    static WeeklyRecap of(const RetentionStateV1& state, support::Date now, const LocalCalendar& calendar);
    friend bool operator==(const WeeklyRecap&, const WeeklyRecap&) = default;
};

}  // namespace sorvane
