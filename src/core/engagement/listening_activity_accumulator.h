// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folds one meter tick of heard audio into the engagement record: first signal, activation and
// value days (calendar days with at least five minutes of listening).
#include "core/engagement/local_calendar.h"
#include "core/engagement/retention_state_v1.h"

namespace sorvane {

struct ListeningActivityUpdate {
    bool firstSignal = false;
    bool consentEligible = false;
    bool activated = false;
    bool completedValueDay = false;

    bool any() const { return firstSignal || consentEligible || activated || completedValueDay; }
};

struct ListeningActivityAccumulator {
    static constexpr double consentSeconds = 60;
    static constexpr double activationSeconds = 300;
    static constexpr double earlyActivationSeconds = 60;
    static constexpr double valueDaySeconds = 300;

    // A tick counts when `elapsed` > 0 and some route carried signal; other ticks change nothing.
    static ListeningActivityUpdate consume(RetentionStateV1& state, support::Date now, double elapsed,
                                           bool appRouteSignal, bool playerSignal, const LocalCalendar& calendar);
    // The route kind a counted tick stands for: the player's only when the player alone had signal.
    static RetentionRouteKind tickSource(bool appRouteSignal, bool playerSignal);
};

}  // namespace sorvane
