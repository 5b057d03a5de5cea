// SPDX-License-Identifier: GPL-3.0-or-later
// The engagement's screenshot states: the consent question after a first listening session, the
// nudge card after activation, and the activation checklist for a user who finished the old
// onboarding without a route.
#include "core/support/settings_registry.h"
#include "demo_desk.h"
#include "screenshot_state.h"
#include "ui/engagement/retention_controller.h"

namespace sorvane {

namespace {

constexpr double firstSessionSeconds = 330;

// The user went through the current guided setup, so it does not cover the cards.
void finishGuidedSetup(DemoDesk& desk) {
    settings::onboardingCampaign.write(desk.defaults(), std::string(settings::currentOnboardingCampaign));
}

// A session with signal long enough to count as activation, as the meter tick reports it.
void listenOneSession(RouteStore& store) {
    store.retention().observeListening(support::Date::now(), firstSessionSeconds, true, false, store.routes(), false,
                                       false, false);
}

bool listenThenStop(DemoDesk& desk, QString&) {
    listenOneSession(desk.store());
    desk.store().retention().playbackBecameIdle();
    return true;
}

// The user had already kept analytics local in the settings, so the question does not come first.
bool listenThenStopWithAnalyticsOff(DemoDesk& desk, QString& error) {
    finishGuidedSetup(desk);
    desk.store().retention().setAnalyticsEnabled(false);
    listenThenStop(desk, error);
    if (desk.store().retention().currentNudge()) return true;
    error = QStringLiteral("no nudge was shown after the first session");
    return false;
}

bool finishedOnboardingWithoutRoutes(DemoDesk& desk, QString&) {
    finishGuidedSetup(desk);
    settings::onboardingCompleted.write(desk.defaults(), true);
    return true;
}

}  // namespace

QList<ScreenshotState> engagementScreenshotStates() {
    return {
        {.fileName = QStringLiteral("consent.png"), .routes = 2, .prepareDesk = listenThenStop},
        {.fileName = QStringLiteral("nudge.png"), .routes = 2, .prepareDesk = listenThenStopWithAnalyticsOff},
        {.fileName = QStringLiteral("checklist.png"), .prepareDesk = finishedOnboardingWithoutRoutes},
    };
}

}  // namespace sorvane
