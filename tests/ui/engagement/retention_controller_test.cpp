// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/retention_controller.h"

#include <gtest/gtest.h>

#include "core/support/settings_registry.h"
#include "engagement/engagement_fakes.h"
#include "support/private_session_bus.h"
#include "ui/engagement/inactive_notification_coordinator.h"

namespace sorvane {
namespace {

using Kind = RetentionEventKind;

// Where the stored record goes when it cannot be read: its key with ".unreadable" after it.
const std::string unreadableCopyKey = std::string(settings::retentionState.key) + ".unreadable";

// Drives the retention controller with a fixed clock, a recording analytics delivery and a
// scripted notification coordinator, then compares its state, the stored record and the calls that
// reached the fakes. A controller built on the same defaults continues from the record the
// previous one saved, which is how a test plays a later run. Work for analytics and reminders
// finishes through the event loop, so tests call drain() before looking at the fakes, and the
// delivery's completeAll() lets queued work move on. kinds() strips events down to their kinds so
// that their order can be compared.
std::vector<Kind> kinds(const std::vector<RetentionEvent>& events) {
    std::vector<Kind> result;
    for (const RetentionEvent& event : events) result.push_back(event.kind);
    return result;
}

class RetentionControllerTest : public ::testing::Test {
protected:
    RetentionControllerTest() {
        // Counts writes to the state key, so a test can tell a real save from a change that stayed
        // in memory.
        defaults.observe(std::string(settings::retentionState.key), [this](const std::string&) { ++stateWrites; });
    }

    // The clock and the login state are passed as lambdas over the fixture, so a running
    // controller sees later changes to them, and it must not outlive the fixture. Without an
    // argument the fixture's scripted coordinator is used.
    std::unique_ptr<RetentionController> makeController(NotificationCoordinating* coordinator = nullptr) {
        return std::make_unique<RetentionController>(
            RetentionController::Services{defaults, DistributionChannel::direct, BundleInfo{}, delivery,
                                          coordinator ? *coordinator : notifications, [this] { return clock; },
                                          LocalCalendar("UTC"), [this] { return loginEnabled; }},
            clock);
    }
    // The condition turns true on its 21st check, so this runs a bounded number of rounds and does
    // not wait for a particular result. That makes it fit for showing that nothing was sent.
    static void drain() {
        int spins = 0;
        testing::PrivateSessionBus::processEventsUntil([&] { return ++spins > 20; });
    }
    // Joins the events of all calls in call order, so a test need not know how they were split
    // into batches.
    std::vector<RetentionEvent> delivered() const {
        std::vector<RetentionEvent> all;
        for (const auto& call : delivery.calls) all.insert(all.end(), call.events.begin(), call.events.end());
        return all;
    }

    support::UserDefaults defaults;
    testing::RecordingAnalyticsDelivery delivery;
    testing::ScriptedNotificationCoordinator notifications;
    // Stands still unless a test passes another time, which makes the intervals below exact.
    support::Date clock = *parseIsoDateTime("2026-03-02T12:00:00Z");
    bool loginEnabled = false;
    int stateWrites = 0;
};

TEST_F(RetentionControllerTest, AFirstRunRecordsItsLaunchAndALaterRunWritesNothing) {
    auto first = makeController();
    EXPECT_EQ(stateWrites, 1);
    EXPECT_EQ(kinds(first->state().preConsentEvents), std::vector<Kind>{Kind::firstLaunch});
    first.reset();
    // The second controller finds the saved record, so it neither adds another first launch nor
    // writes the key again.
    auto second = makeController();
    EXPECT_EQ(stateWrites, 1);
    EXPECT_EQ(second->state().preConsentEvents.size(), 1u);
    // Dismissing leaves the record as it was here, so even the first of the two calls saves
    // nothing.
    second->dismissActivationChecklist();
    second->dismissActivationChecklist();
    EXPECT_EQ(stateWrites, 1);
}

TEST_F(RetentionControllerTest, AnUnreadableRecordIsKeptAsACopyAndTheAnswerSurvives) {
    RetentionStateV1 stored = RetentionStateV1::fresh(clock, support::Uuid());
    stored.analyticsConsent = AnalyticsConsent::disabled;
    stored.consentPromptSuppressed = true;
    stored.featuresUsed = {RetentionFeature::genre};
    stored.lastRestoredRouteCount = 3;
    // Starts from a valid record and spoils it in steps: first one list element with an unknown
    // name, then, on top of that, a missing member.
    nlohmann::json badElement = nlohmann::json::parse(stored.encode());
    badElement["dismissedNudges"] = {"fromANewerBuild"};
    nlohmann::json missingMember = badElement;
    missingMember.erase("routeStartFailureCount");

    struct Case {
        std::string bytes;
        bool keepsConsent;
        bool keepsFields;
    };
    // The less of the record can be read, the less survives. An unknown element costs none of the
    // checked fields, a missing member leaves only the consent answer and its suppressed prompt,
    // and cut-off JSON leaves neither.
    const Case cases[] = {
        {badElement.dump(), true, true}, {missingMember.dump(), true, false}, {"{\"version\":", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // An existing copy is not overwritten. If it stayed, the next row's bytes would go to a
        // key with ".2" after it and the comparison below would see the old ones.
        defaults.remove(unreadableCopyKey);  // the copy of the row before
        const support::UserDefaults::Bytes original(c.bytes.begin(), c.bytes.end());
        defaults.set(settings::retentionState.key, original);
        auto controller = makeController();
        EXPECT_EQ(defaults.get<support::UserDefaults::Bytes>(unreadableCopyKey), original);
        // The constructor has already replaced the unreadable bytes under the main key, so the
        // next run does not meet them again.
        EXPECT_NE(defaults.get<support::UserDefaults::Bytes>(settings::retentionState.key), original);
        EXPECT_EQ(controller->state().analyticsConsent == AnalyticsConsent::disabled, c.keepsConsent);
        EXPECT_EQ(controller->state().consentPromptSuppressed, c.keepsConsent);
        EXPECT_EQ(controller->state().featuresUsed.size(), c.keepsFields ? 1u : 0u);
        EXPECT_EQ(controller->state().lastRestoredRouteCount, c.keepsFields ? 3 : 0);
    }
}

TEST_F(RetentionControllerTest, AnEarlierCopyOfAnUnreadableRecordSurvivesTheNextOne) {
    using Bytes = support::UserDefaults::Bytes;
    const std::string first = "{\"version\":";
    const std::string second = "not json";
    for (const std::string& text : {first, second}) {
        defaults.set(settings::retentionState.key, Bytes(text.begin(), text.end()));
        // Building the controller is enough, since its constructor makes the copy; the object is
        // dropped at once.
        makeController();
    }
    const std::string copyKey = unreadableCopyKey;
    EXPECT_EQ(defaults.get<Bytes>(copyKey), Bytes(first.begin(), first.end()));
    // The first copy keeps the plain key and the second gets ".2". No ".3" exists, so each
    // unreadable record was copied once.
    EXPECT_EQ(defaults.get<Bytes>(copyKey + ".2"), Bytes(second.begin(), second.end()));
    EXPECT_FALSE(defaults.contains(copyKey + ".3"));
}

TEST_F(RetentionControllerTest, EventsGoWhereTheAnswerSays) {
    auto controller = makeController();
    controller->recordRouteCreated(RetentionRouteKind::app);
    // The two events are the first launch, recorded on construction, and the new route.
    EXPECT_EQ(controller->state().preConsentEvents.size(), 2u);

    // Refusing closes uploads and empties the backlog. The failed start that follows still raises
    // the local counter but leaves no event behind.
    controller->setAnalyticsEnabled(false);
    EXPECT_FALSE(delivery.uploadsAllowed);
    controller->recordRouteStart(RetentionRouteKind::app, RetentionOutcome::engineFailure);
    EXPECT_EQ(controller->state().routeStartFailureCount, 1);
    EXPECT_TRUE(controller->state().preConsentEvents.empty());
    drain();
    EXPECT_TRUE(delivered().empty());

    controller->setAnalyticsEnabled(true);
    EXPECT_TRUE(delivery.uploadsAllowed);
    controller->recordFeature(RetentionFeature::genre);
    drain();
    // The next unit of work waits until the one before it is completed, so completing and draining
    // are repeated until the queue has run out.
    delivery.completeAll();
    drain();
    delivery.completeAll();
    drain();
    // Neither the route events nor the first launch appear: what happened before analytics was
    // switched on is not sent afterwards.
    EXPECT_EQ(kinds(delivered()), (std::vector<Kind>{Kind::analyticsConsent, Kind::featureUsed}));
}

TEST_F(RetentionControllerTest, AcceptingSendsTheConsentEventAheadOfTheBacklog) {
    auto controller = makeController();
    controller->recordRouteCreated(RetentionRouteKind::player);
    controller->recordPermission(AudioCapturePermission::Status::denied);
    // Accepting takes the backlog over at once, before any event runs, and sends it in a single
    // call in the order it was recorded, behind the consent event.
    controller->acceptAnalytics();
    EXPECT_TRUE(controller->state().preConsentEvents.empty());
    drain();
    ASSERT_EQ(delivery.calls.size(), 1u);
    EXPECT_EQ(kinds(delivery.calls[0].events), (std::vector<Kind>{Kind::analyticsConsent, Kind::firstLaunch,
                                                                  Kind::routeCreated, Kind::audioPermission}));
    // Index 3 is the permission event, the last one recorded; a denied status becomes the
    // permissionDenied outcome.
    EXPECT_EQ(delivery.calls[0].events[3].details.outcome, RetentionOutcome::permissionDenied);
}

TEST_F(RetentionControllerTest, AnalyticsWorkReachesTheClientOneUnitAtATimeInOrder) {
    auto controller = makeController();
    controller->acceptAnalytics();
    // Both answers are given before any events run, so the enqueue and the deletion are queued
    // together and their order is put to the test.
    controller->setAnalyticsEnabled(false);
    drain();
    ASSERT_EQ(delivery.calls.size(), 1u);  // the deletion waits for the enqueue
    EXPECT_FALSE(delivery.calls[0].isDelete);
    delivery.completeAll();
    drain();
    ASSERT_EQ(delivery.calls.size(), 2u);
    EXPECT_TRUE(delivery.calls[1].isDelete);
    EXPECT_TRUE(controller->state().consentPromptSuppressed);
}

TEST_F(RetentionControllerTest, SwitchingOnFromSettingsLeavesTheBacklogAndTheSheet) {
    auto controller = makeController();
    // Unlike acceptAnalytics(), the switch sends the consent event alone. The first launch stays
    // in the backlog until keepAnalyticsLocal() discards it.
    controller->setAnalyticsEnabled(true);
    drain();
    EXPECT_EQ(kinds(delivered()), std::vector<Kind>{Kind::analyticsConsent});
    EXPECT_EQ(controller->state().preConsentEvents.size(), 1u);
    controller->keepAnalyticsLocal();
    EXPECT_TRUE(controller->state().preConsentEvents.empty());
    EXPECT_EQ(controller->state().analyticsConsent, AnalyticsConsent::disabled);
}

TEST_F(RetentionControllerTest, OneLongTickRecordsTheMilestonesInOrderAndMovesTheReminder) {
    auto controller = makeController();
    controller->setRemindersEnabled(true);
    drain();
    EXPECT_TRUE(controller->remindersEnabled());
    // A single tick of 300 seconds passes all three milestones at once. The third argument is
    // false and the fourth true, which gives the player as route kind and the player deck as
    // destination; the tests that swap the two get the route list.
    controller->observeListening(clock, 300, false, true, {}, false, false, true);
    drain();
    std::vector<Kind> recorded = kinds(controller->state().preConsentEvents);
    // Compares the last three entries only, because the backlog already starts with earlier events
    // such as the first launch.
    EXPECT_EQ(std::vector<Kind>(recorded.end() - 3, recorded.end()),
              (std::vector<Kind>{Kind::firstSignal, Kind::activationCompleted, Kind::dailyValueCompleted}));
    EXPECT_EQ(controller->state().preConsentEvents.back().details.routeKind, RetentionRouteKind::player);
    ASSERT_EQ(notifications.scheduled.size(), 1u);
    // 604800 seconds are 7 × 86400, so the reminder is due exactly one week after the tick.
    EXPECT_EQ(notifications.scheduled[0].date, clock.adding(604800));
    EXPECT_EQ(notifications.scheduled[0].destination, RetentionDestination::playerDeck);
    EXPECT_FALSE(controller->shouldPresentAnalyticsConsent());

    // The question was held back while the long tick still reported playback. This tick has both
    // playback flags off, and that lets it appear.
    controller->observeListening(clock.adding(1), 0.1, false, false, {}, false, false, true);
    EXPECT_TRUE(controller->shouldPresentAnalyticsConsent());
}

TEST_F(RetentionControllerTest, ListeningPersistsOnChangesAndOtherwiseEveryFiveSeconds) {
    auto controller = makeController();
    controller->observeListening(clock, 1, true, false, {}, false, false, true);
    int afterFirst = stateWrites;
    // One second later only the counters have moved, so nothing is saved. The tick at five seconds
    // then saves once for both.
    controller->observeListening(clock.adding(1), 1, true, false, {}, false, false, true);
    EXPECT_EQ(stateWrites, afterFirst);
    controller->observeListening(clock.adding(5), 1, true, false, {}, false, false, true);
    EXPECT_EQ(stateWrites, afterFirst + 1);
}

// A tick that changes only the counters is saved once five seconds have passed since the last save.
TEST_F(RetentionControllerTest, ListeningIsSavedFromFiveSecondsAfterTheLastSave) {
    // The middle row fixes the limit as inclusive: 4.9 seconds after the last save is too early,
    // 5.0 is enough.
    for (auto [later, saves] : {std::pair{4.9, 0}, {5.0, 1}, {5.1, 1}}) {
        SCOPED_TRACE(::testing::Message() << later << " s later");
        // Without the old record every row is a first run, so no milestone or save time carries
        // over from the row before.
        defaults.remove(settings::retentionState.key);
        auto controller = makeController();
        controller->observeListening(clock, 1, true, false, {}, false, false, true);
        const int afterFirst = stateWrites;
        controller->observeListening(clock.adding(later), 1, true, false, {}, false, false, true);
        EXPECT_EQ(stateWrites - afterFirst, saves);
    }
}

TEST_F(RetentionControllerTest, AnUnansweredConsentQuestionDoesNotSaveEveryMeterTick) {
    auto controller = makeController();
    // After 61 seconds of listening the consent question is due, but it stays unanswered because
    // playback never pauses in this test.
    controller->observeListening(clock, 61, true, false, {}, false, false, true);
    const int afterEligible = stateWrites;
    const double tick = 1.0 / 24;
    // 50 × 24 = 1200 ticks of 1/24 second cover 50 seconds, which at one save every five seconds
    // makes 10 saves. Rounding in step * tick can land just short of a mark and delay a save by a
    // tick, so 9 is accepted too. Saving on each tick would give 1200.
    for (int step = 1; step <= 50 * 24; ++step) {
        controller->observeListening(clock.adding(step * tick), tick, true, false, {}, false, false, true);
    }
    EXPECT_LE(stateWrites - afterEligible, 10);
    EXPECT_GE(stateWrites - afterEligible, 9);
}

TEST_F(RetentionControllerTest, IdlePlaybackRaisesTheDueQuestionBeforeAnyCard) {
    auto controller = makeController();
    controller->observeListening(clock, 300, true, false, {}, false, false, true);
    // With both a question and a card due, going idle raises the question and leaves the card out.
    // Only after the answer does the next idle moment show the card.
    controller->playbackBecameIdle();
    EXPECT_TRUE(controller->shouldPresentAnalyticsConsent());
    EXPECT_FALSE(controller->currentNudge());
    controller->keepAnalyticsLocal();
    controller->playbackBecameIdle();
    EXPECT_EQ(controller->currentNudge(), RetentionNudge::activationSuccess);
    // Opening a card stores its destination. consumeRequestedDestination() hands it out once and
    // clears it, so the second call finds nothing.
    controller->openCurrentNudge();
    EXPECT_EQ(controller->consumeRequestedDestination(), RetentionDestination::routeList);
    EXPECT_FALSE(controller->consumeRequestedDestination());
    controller->playbackBecameIdle();
    EXPECT_FALSE(controller->currentNudge());  // one card per run
}

// Two cards shown within the last seven days hold back the next one, on a quiet tick and when
// playback goes idle alike; an impression exactly seven days old still counts.
TEST_F(RetentionControllerTest, TwoRecentImpressionsHoldBackTheNextCardOnEitherPath) {
    struct Case {
        const char* name;
        // Seconds before the fixture's clock at which earlier cards were shown.
        std::vector<double> ages;
        bool shown;
    };
    // Two impressions inside the week block the card. At 604800 seconds, exactly seven days, the
    // older one still counts; at 604801 it has dropped out and the card appears.
    const Case cases[] = {
        {"none", {}, true},
        {"one", {86400}, true},
        {"two", {86400, 2 * 86400}, false},
        {"one and one past the week", {86400, 604801}, true},
        {"one and one a week old", {86400, 604800}, false},
    };
    const std::pair<const char*, std::function<void(RetentionController&)>> paths[] = {
        {"quiet tick",
         [this](RetentionController& controller) {
             controller.observeListening(clock, 0.1, false, false, {}, false, false, false);
         }},
        {"idle playback", [](RetentionController& controller) { controller.playbackBecameIdle(); }},
    };
    for (const auto& [path, offerCard] : paths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << path << ", " << c.name);
            RetentionStateV1 stored = RetentionStateV1::fresh(clock.adding(-30 * 86400), support::Uuid());
            // A consent answer is already on record, since an open question would come before the
            // card and hide what the test measures.
            stored.analyticsConsent = AnalyticsConsent::disabled;
            stored.activatedAt = clock.adding(-3600);
            for (double age : c.ages) stored.nudgeImpressions.push_back(clock.adding(-age));
            const std::string encoded = stored.encode();
            // The record has to be in place before the controller is built, because it is read
            // during construction.
            defaults.set(settings::retentionState.key, support::UserDefaults::Bytes(encoded.begin(), encoded.end()));

            auto controller = makeController();
            offerCard(*controller);
            EXPECT_EQ(controller->currentNudge(),
                      c.shown ? std::optional(RetentionNudge::activationSuccess) : std::nullopt);
        }
    }
}

TEST_F(RetentionControllerTest, DismissingACardForGoodOffersFeedbackNextRun) {
    auto controller = makeController();
    // Answers the consent question first, so that the quiet tick below can show a card and not the
    // question.
    controller->keepAnalyticsLocal();
    // The long tick during playback completes the activation, and the quiet one after it brings up
    // the card.
    controller->observeListening(clock, 300, true, false, {}, false, false, false);
    controller->observeListening(clock.adding(1), 0.1, false, false, {}, false, false, false);
    ASSERT_EQ(controller->currentNudge(), RetentionNudge::activationSuccess);
    // Passing true dismisses the card for good, which marks feedback as the offer for a later run.
    controller->dismissNudge(true);
    EXPECT_TRUE(controller->state().feedbackEligibleAfterNudgeDismissal);
    // One card is shown per run, so the feedback card needs a new controller, which reads the mark
    // from the saved record.
    controller.reset();
    auto nextRun = makeController();
    nextRun->observeListening(clock.adding(60), 0.1, false, false, {}, false, false, false);
    EXPECT_EQ(nextRun->currentNudge(), RetentionNudge::feedback);
    // Showing the feedback card uses up the mark, so it is not offered again on the strength of
    // the same dismissal.
    EXPECT_FALSE(nextRun->state().feedbackEligibleAfterNudgeDismissal);
}

TEST_F(RetentionControllerTest, TheRemindersSwitchFollowsThePermission) {
    testing::ScriptedNotificationCoordinator denied;
    denied.state = NotificationAuthorizationState::denied;
    auto refused = makeController(&denied);
    refused->setRemindersEnabled(true);
    drain();
    EXPECT_FALSE(refused->remindersEnabled());
    EXPECT_EQ(refused->notificationAuthorization(), NotificationAuthorizationState::denied);
    // The event carries the result and not the request: the switch was turned on, but without
    // permission it reports false.
    EXPECT_EQ(refused->state().preConsentEvents.back().details.enabled, false);

    // This coordinator gives no decision at all, so the authorization stays notDetermined and the
    // switch stays off, as it does after a refusal.
    InactiveNotificationCoordinator inactive;
    auto withoutService = makeController(&inactive);
    withoutService->setRemindersEnabled(true);
    drain();
    EXPECT_FALSE(withoutService->remindersEnabled());
    EXPECT_EQ(withoutService->notificationAuthorization(), NotificationAuthorizationState::notDetermined);
}

TEST_F(RetentionControllerTest, TheLastUseOfTheRemindersSwitchWins) {
    auto controller = makeController();
    RetentionStateV1 state = controller->state();
    controller->observeListening(clock, 300, true, false, {}, false, false, true);
    controller->setRemindersEnabled(true);
    // Both uses come before any events run, so whatever the first has outstanding must not bring
    // reminders back or schedule one once the second has switched them off.
    controller->setRemindersEnabled(false);
    drain();
    EXPECT_FALSE(controller->remindersEnabled());
    EXPECT_TRUE(notifications.scheduled.empty());
    EXPECT_EQ(notifications.cancellations, 1);

    controller->setRemindersEnabled(true);
    drain();
    ASSERT_EQ(notifications.scheduled.size(), 1u);
    EXPECT_EQ(notifications.scheduled[0].date, clock.adding(604800));
    // The listening tick above reported a route and not the player, so the reminder leads to the
    // route list.
    EXPECT_EQ(notifications.scheduled[0].destination, RetentionDestination::routeList);
}

TEST_F(RetentionControllerTest, OnboardingMigrationRunsOnceItHasSomethingToCarry) {
    auto controller = makeController();
    EXPECT_TRUE(controller->shouldShowGuidedSetup());
    // With neither flag set there is nothing to carry over, so the migration is not marked as done
    // and a later call can still perform it.
    controller->migrateLegacyOnboarding(false, false);
    EXPECT_FALSE(controller->state().legacyOnboardingMigrated);
    controller->migrateLegacyOnboarding(true, false);
    EXPECT_TRUE(controller->state().legacyOnboardingMigrated);
    EXPECT_TRUE(controller->state().activationChecklistVisible);
    // The migration is already done, so these other flags are ignored and the checklist stays
    // visible.
    controller->migrateLegacyOnboarding(false, true);
    EXPECT_TRUE(controller->state().activationChecklistVisible);
    EXPECT_TRUE(controller->shouldShowGuidedSetup());  // the current campaign is still due
    controller->completeGuidedSetup(RetentionDestination::routeList);
    EXPECT_FALSE(controller->shouldShowGuidedSetup());
    // A stored campaign other than the current one makes guided setup due again. The running
    // controller notices it without being rebuilt, so the setting is read at the time of the
    // question.
    defaults.set(settings::onboardingCampaign.key, std::string("2.4-older"));
    EXPECT_TRUE(controller->shouldShowGuidedSetup());
}

TEST_F(RetentionControllerTest, AClickedReminderRequestsItsDestination) {
    auto controller = makeController();
    controller->setAnalyticsEnabled(false);
    ASSERT_TRUE(notifications.onOpen);
    // Calls the handler the controller gave the coordinator, as a click on the reminder would.
    // requestedDestination() then reads the target without using it up.
    notifications.onOpen(RetentionDestination::eqEditor);
    EXPECT_EQ(controller->requestedDestination(), RetentionDestination::eqEditor);
    // A negative count is raised to 0 before it is stored, and the summary below shows that 0 too.
    controller->recordRestoredRoutes(-4);
    EXPECT_EQ(controller->state().lastRestoredRouteCount, 0);
    EXPECT_EQ(
        controller->weeklySummary(),
        QString::fromUtf8("0 listening days \u00b7 0 tuned minutes \u00b7 0 restored routes \u00b7 0 features used"));
}

}  // namespace
}  // namespace sorvane
