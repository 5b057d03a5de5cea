// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engagement/weekly_recap.h"

#include <cmath>

namespace sorvane {

// Condenses an engagement record into four counts, measuring each value day from its start, so at
// noon today and the six days before it fit the window.
WeeklyRecap WeeklyRecap::of(const RetentionStateV1& state, support::Date now, const LocalCalendar& calendar) {
    WeeklyRecap recap;
    for (const std::string& key : state.valueDays) {
        std::optional<support::Date> start = dateFromDayKey(key, calendar);
        if (start && now.secondsSince2001() - start->secondsSince2001() <= windowSeconds) ++recap.listeningDays;
    }
    double minutes = std::round(state.localTunedSeconds / 60.0);
    // NaN and infinity become 0, since converting them to an integer is undefined.
    recap.tunedMinutes = std::isfinite(minutes) ? static_cast<std::int64_t>(minutes) : 0;
    recap.restoredRoutes = state.lastRestoredRouteCount;
    recap.featuresUsed = static_cast<std::int64_t>(state.featuresUsed.size());
    return recap;
}

}  // namespace sorvane
