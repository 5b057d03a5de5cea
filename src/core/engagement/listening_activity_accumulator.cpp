// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engagement/listening_activity_accumulator.h"

#include <cmath>

namespace sorvane {

// Adds one tick of listening to the retention state and reports the milestones it reached. A tick
// counts only if its length is positive and finite and at least one signal is present. Totals grow
// before the milestones are tested, so the tick that crosses a limit is the one that reports it.
ListeningActivityUpdate ListeningActivityAccumulator::consume(RetentionStateV1& state, support::Date now,
                                                              double elapsed, bool appRouteSignal, bool playerSignal,
                                                              const LocalCalendar& calendar) {
    ListeningActivityUpdate update;
    if (!(elapsed > 0) || !std::isfinite(elapsed) || !(appRouteSignal || playerSignal)) return update;
    // The whole tick goes to the day of its end time, even if it began before midnight.
    std::string day = dayKey(now, calendar);
    state.cumulativeSignalSeconds += elapsed;
    state.localTunedSeconds += elapsed;
    double& daySeconds = state.dailySignalSeconds[day];
    daySeconds += elapsed;
    if (!state.firstSignalAt) {
        state.firstSignalAt = now;
        update.firstSignal = true;
    }
    // Nothing is stored here, so eligibility is reported on each counted tick until the consent
    // state changes.
    if (state.cumulativeSignalSeconds >= consentSeconds && state.analyticsConsent == AnalyticsConsent::undecided &&
        !state.consentPromptSuppressed) {
        update.consentEligible = true;
    }
    if (!state.activatedAt &&
        (state.cumulativeSignalSeconds >= activationSeconds ||
         (state.cumulativeSignalSeconds >= earlyActivationSeconds && state.configurationChanged))) {
        state.activatedAt = now;
        update.activated = true;
    }
    // Each day completes once, and only the signals present in the completing tick decide which
    // route sets it joins.
    if (daySeconds >= valueDaySeconds && !state.valueDays.contains(day)) {
        state.valueDays.insert(day);
        if (appRouteSignal) state.appRouteValueDays.insert(day);
        if (playerSignal) state.playerValueDays.insert(day);
        state.lastValueAt = now;
        update.completedValueDay = true;
    }
    return update;
}

RetentionRouteKind ListeningActivityAccumulator::tickSource(bool appRouteSignal, bool playerSignal) {
    // The app route wins when both signals are present, and is also the answer when neither is.
    return playerSignal && !appRouteSignal ? RetentionRouteKind::player : RetentionRouteKind::app;
}

}  // namespace sorvane
