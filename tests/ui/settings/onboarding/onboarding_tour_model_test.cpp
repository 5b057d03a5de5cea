// SPDX-License-Identifier: GPL-3.0-or-later
// The guided setup's stage machine, the players it lists and connects, the player deck, the wait
// for the first signal, the one-press tunings and what it records when it ends.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSignalSpy>

#include "core/support/settings_registry.h"
#include "store/route_store_fixture.h"
#include "ui/engagement/retention_controller.h"
#include "ui/settings/onboarding_tour_model.h"

namespace sorvane::testing {
namespace {

using Entry = ProcessDiscoveryService::Entry;

// Connects one tour to a new store for each test. The helpers drive it from outside, through
// discovery, the retention controller and the event loop, so the tests see what the tour makes of
// changes it did not cause itself.
class OnboardingTourTest : public RouteStoreFixture {
protected:
    void SetUp() override {
        store = makeStore();
        tour.setStore(store.get());
    }

    // Returns a copy, which stays valid when the store's routes change later.
    std::optional<AppRoute> routeNamed(const std::string& bundleID) const {
        for (const auto& route : store->routes())
            if (route.bundleID == bundleID) return route;
        return std::nullopt;
    }

    Entry discovered(const std::string& bundleID) {
        // An app added to the simulated hardware is looked for only after a refresh.
        store->discovery().refresh();
        for (const auto& entry : store->availableProcesses())
            if (entry.bundleID == bundleID) return entry;
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and an empty entry returned.
        ADD_FAILURE() << bundleID << " was not discovered";
        return {};
    }

    // The signal goes to the retention controller and not to the tour, so the tests also cover how
    // the tour learns of it.
    void recordFirstSignal() {
        store->retention().observeListening(now, 1.0, true, false, store->routes(), false, false, true);
    }

    // Timers fire only while events are processed, so a plain sleep would let the time pass
    // without showing the help row.
    static void spin(int milliseconds) {
        QDeadlineTimer deadline(milliseconds);
        while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // Runs the event loop until the help row shows (bounded by what only a hang reaches) and returns
    // how long that took since `since` started, or -1 when it never showed.
    qint64 millisecondsUntilHelpShows(const QElapsedTimer& since) {
        QDeadlineTimer hang(30000);
        while (!tour.showsTroubleshooting() && !hang.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The row is asked once more, so help that showed just as the limit ran out still counts.
        // The -1 lies below every bound the tests compare it with and so fails them.
        return tour.showsTroubleshooting() ? since.elapsed() : -1;
    }

    // The shortest time the help row may take to show after a delay of `delayMs`: the timer is a
    // coarse one, which may fire up to 5 % early, and the clock that measures it counts whole
    // milliseconds (one more may be cut off). A loaded machine only makes it later.
    static qint64 earliestHelp(int delayMs) { return delayMs * 95 / 100 - 1; }

    std::unique_ptr<RouteStore> store;
    // Declared after the store and therefore destroyed before it, so the tour's pointer to the
    // store stays valid for its whole life.
    OnboardingTourModel tour;
};

TEST_F(OnboardingTourTest, StagesFollowTheCardsTheDeckSwitchAndBack) {
    struct Case {
        const char* name;
        // The presses are member function pointers, run in order on a new tour, so a row reads
        // like a user's path through the cards.
        std::vector<void (OnboardingTourModel::*)()> steps;
        OnboardingTourModel::Stage stage;
        QString path;
    };
    using M = OnboardingTourModel;
    const std::vector<Case> cases = {
        {"app card", {&M::chooseApp}, M::Connect, "app"},
        {"deck card", {&M::choosePlayerDeck}, M::Connect, "player"},
        {"deck instead of an app stays on connect", {&M::chooseApp, &M::usePlayerDeckInstead}, M::Connect, "player"},
        {"back from connect keeps the path", {&M::chooseApp, &M::back}, M::Choose, "app"},
        {"another card overwrites the path", {&M::chooseApp, &M::back, &M::choosePlayerDeck}, M::Connect, "player"},
        {"back on choose stays", {&M::back}, M::Choose, ""},
        {"the deck leads to hear it", {&M::choosePlayerDeck, &M::addPlayerDeck}, M::Personalize, "player"},
        {"back from hear it shows connect", {&M::choosePlayerDeck, &M::addPlayerDeck, &M::back}, M::Connect, "player"},
    };
    for (const Case& c : cases) {
        OnboardingTourModel fresh;
        // The rows share one store. The deck added by one row is still there for the next that
        // adds it, which must reach the same stage.
        fresh.setStore(store.get());
        for (auto step : c.steps) (fresh.*step)();
        EXPECT_EQ(fresh.stage(), c.stage) << c.name;
        // The path is kept apart from the stage: going back changes the stage alone, and only
        // another card or the deck switch replaces the path.
        EXPECT_EQ(fresh.selectedPathName(), c.path) << c.name;
    }
}

TEST_F(OnboardingTourTest, EndingRecordsTheDestinationOnceAndLeavesRoutesAlone) {
    struct Case {
        const char* name;
        std::vector<void (OnboardingTourModel::*)()> steps;
        QString destination;
    };
    using M = OnboardingTourModel;
    // Skipping leads to the route list whatever was chosen before. Finishing leads to the deck
    // only when the deck is the current path, and otherwise to the equalizer, even when no card
    // was pressed.
    const std::vector<Case> cases = {
        {"skip on choose", {&M::skip}, "routeList"},
        {"skip after adding the deck", {&M::choosePlayerDeck, &M::addPlayerDeck, &M::skip}, "routeList"},
        {"finish on the app path", {&M::chooseApp, &M::finish}, "eqEditor"},
        {"finish without a path", {&M::finish}, "eqEditor"},
        {"finish after switching to the deck",
         {&M::chooseApp, &M::usePlayerDeckInstead, &M::addPlayerDeck, &M::finish},
         "playerDeck"},
        {"only the first ending counts", {&M::skip, &M::finish}, "routeList"},
    };
    for (const Case& c : cases) {
        // Every row needs its own store, because an ending is recorded there. With a shared one,
        // the check that setup is no longer offered would pass from the second row on without
        // proving anything.
        auto caseStore = makeStore();
        OnboardingTourModel fresh;
        fresh.setStore(caseStore.get());
        QSignalSpy finished(&fresh, &OnboardingTourModel::finished);
        for (auto step : c.steps) (fresh.*step)();
        // Exactly one signal, also for the row that skips and then finishes: the second ending is
        // ignored, and the destination stays that of the first.
        ASSERT_EQ(finished.count(), 1) << c.name;
        EXPECT_EQ(finished.at(0).at(0).toString(), c.destination) << c.name;
        EXPECT_FALSE(caseStore->retention().shouldShowGuidedSetup()) << c.name;
        // Rows that add the deck must not leave an engine running either.
        EXPECT_TRUE(caseStore->liveEngines().empty()) << c.name;
    }
}

TEST_F(OnboardingTourTest, SupportedProcessesArePlayersAndWebAppsPlayingFirstThenByName) {
    // Entry 2 has no bundle ID and entry 3 is a browser, so both are dropped although they play.
    // Entry 6, a web app with its own id, is kept.
    const std::vector<Entry> available = {
        {1, 10, "org.gnome.Rhythmbox3", "rhythmbox", false},
        {2, 11, "", "Nameless", true},
        {3, 12, "org.mozilla.firefox", "Firefox", true},
        {4, 13, "vlc", "VLC", false},
        {5, 14, "spotify", "Spotify", true},
        {6, 15, "chrome-abc-Default", "Web Radio", false},
        {7, 16, "org.kde.elisa", "Rhythmbox", false},
    };
    // Compared by object ID, since two of the names differ only in case.
    std::vector<AudioObjectId> order;
    for (const auto& entry : OnboardingTourModel::supportedProcesses(available)) order.push_back(entry.objectID);
    // Spotify plays; then by name ignoring case, the two "rhythmbox" names tied in discovery order.
    EXPECT_EQ(order, (std::vector<AudioObjectId>{5, 1, 7, 4, 6}));
}

TEST_F(OnboardingTourTest, TheAppCardFollowsWhetherASupportedAppPlays) {
    // Neither condition is enough alone: Firefox plays but is not supported, and VLC is supported
    // but silent.
    addApp("org.mozilla.firefox", true);
    addApp("vlc", false);
    store->discovery().refresh();
    EXPECT_FALSE(tour.isSupportedAppPlaying());
    EXPECT_EQ(tour.appCardDetail(), "Start music or video in a supported app, then pick it here.");
    addApp("spotify", true);
    // Attached after the first refresh, so it counts only what the second one causes.
    QSignalSpy changed(&tour, &OnboardingTourModel::processesChanged);
    store->discovery().refresh();
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(tour.isSupportedAppPlaying());
    EXPECT_EQ(tour.appCardDetail(), "A supported app is producing audio now.");
}

TEST_F(OnboardingTourTest, ConnectingAddsAsksAndStartsWhenGranted) {
    addApp("spotify", true);
    tour.chooseApp();
    tour.connect(discovered("spotify"));
    const auto route = routeNamed("spotify");
    ASSERT_TRUE(route);
    // The tour and the store must point at the same route, so that the later tunings reach the one
    // just connected.
    EXPECT_EQ(tour.selectedRouteID(), route->id);
    EXPECT_EQ(store->selectedRouteID(), route->id);
    EXPECT_EQ(store->liveEngines().count(route->id), 1u);
    // The answer is stored as well as acted upon.
    EXPECT_EQ(defaults.get<std::string>(settings::audioCapturePermission.key), "granted");
    EXPECT_EQ(tour.stage(), OnboardingTourModel::Personalize);
}

TEST_F(OnboardingTourTest, ADeniedPermissionLeavesTheRouteIdleAndStillMovesOn) {
    addApp("spotify", true);
    // Permission shows itself when a process tap is created, so failing that call with this status
    // is how the test denies it. It must be set before connecting, which makes the attempt at
    // once.
    hw.failCall(SimulatedAudioHardware::Call::createProcessTap, hardware_status::illegalOperation);
    tour.chooseApp();
    tour.connect(discovered("spotify"));
    const auto route = routeNamed("spotify");
    // A refusal does not undo the connection: the route is kept and only its engine is missing.
    ASSERT_TRUE(route);
    EXPECT_TRUE(store->liveEngines().empty());
    EXPECT_EQ(store->capturePermission()->status(), AudioCapturePermission::Status::denied);
    EXPECT_EQ(defaults.get<std::string>(settings::audioCapturePermission.key), "denied");
    EXPECT_EQ(tour.stage(), OnboardingTourModel::Personalize);
}

TEST_F(OnboardingTourTest, ConnectingAgainSelectsTheExistingRoute) {
    addApp("spotify", true);
    tour.chooseApp();
    tour.connect(discovered("spotify"));
    // Back on the connect stage, the same app is offered again. The second connect must find the
    // route by its app and not add a twin.
    tour.back();
    tour.connect(discovered("spotify"));
    EXPECT_EQ(store->routes().size(), 1u);
    EXPECT_EQ(tour.stage(), OnboardingTourModel::Personalize);
}

TEST_F(OnboardingTourTest, ThePlayerDeckIsAddedOnceAndNotStarted) {
    tour.choosePlayerDeck();
    tour.addPlayerDeck();
    // The same round trip as with an app: pressing again must keep the single deck route.
    tour.back();
    tour.addPlayerDeck();
    ASSERT_EQ(store->routes().size(), 1u);
    EXPECT_EQ(store->routes().front().kind, RouteKind::localPlayer);
    EXPECT_EQ(tour.selectedRouteID(), store->routes().front().id);
    // Unlike connect(), adding the deck starts no engine.
    EXPECT_TRUE(store->liveEngines().empty());
}

TEST_F(OnboardingTourTest, PopStartingPointSetsTheGenreAndAnAbsolutePresenceLift) {
    tour.choosePlayerDeck();
    tour.addPlayerDeck();
    tour.applyPopStartingPoint();
    // Applied twice on purpose: the lift is set and not added, so band 6 stays at 2.0 dB where
    // adding would reach 4.0.
    tour.applyPopStartingPoint();
    const AppRoute route = store->routes().front();
    EXPECT_EQ(route.selectedGenre, GenrePreset::pop);
    EXPECT_DOUBLE_EQ(route.customEQBands.at(6).gainDb, 2.0);
    // The neighbouring band shows that the lift touches no more than its own band.
    EXPECT_DOUBLE_EQ(route.customEQBands.at(5).gainDb, 0.0);
    EXPECT_TRUE(tour.didPersonalize());
    EXPECT_EQ(tour.closingPanelTitle(), "Personalization saved");
    EXPECT_EQ(tour.personalizeNote(), "Pop tuning applied — presence lifted +2 dB. Saved.");
}

TEST_F(OnboardingTourTest, AITuneAndBypassCompare) {
    tour.choosePlayerDeck();
    tour.addPlayerDeck();
    tour.compareBypass();
    EXPECT_EQ(tour.personalizeNote(), "Bypass on — hearing the original, untuned.");
    // The same call switches back, so the note has to follow the new state and not the press.
    tour.compareBypass();
    EXPECT_EQ(tour.personalizeNote(), "Bypass off — hearing your tuning.");
    // Comparing changes nothing that is kept, so it does not count as personalizing; the AI tune
    // below does.
    EXPECT_FALSE(tour.didPersonalize());
    tour.applyAITune();
    EXPECT_EQ(store->routes().front().aiTuneScope, RecommendationScope::song);
    EXPECT_EQ(tour.personalizeNote(), "AI Tune on — shaping every band to this song, live.");
    EXPECT_TRUE(tour.didPersonalize());
}

TEST_F(OnboardingTourTest, TheActionsDoNothingWithoutARouteOrForOneThatIsGone) {
    // With no route selected, each action must return without a note, as a note would claim a
    // change that did not happen.
    tour.applyPopStartingPoint();
    tour.applyAITune();
    tour.compareBypass();
    EXPECT_FALSE(tour.didPersonalize());
    EXPECT_TRUE(tour.personalizeNote().isEmpty());

    tour.choosePlayerDeck();
    tour.addPlayerDeck();
    // The route is removed through the store and not through the tour, whose selection was made
    // while it still existed. The dereference is valid because adding the deck has just set it.
    store->removeRoute(*tour.selectedRouteID());
    tour.applyPopStartingPoint();
    tour.applyAITune();
    EXPECT_FALSE(tour.didPersonalize());
    EXPECT_TRUE(tour.personalizeNote().isEmpty());
    EXPECT_EQ(tour.closingPanelTitle(), "Your desk saves continuously");
}

TEST_F(OnboardingTourTest, HelpIsOfferedAfterTheDelayWithoutSignalAndTheFirstSignalClearsIt) {
    constexpr int delayMs = 150;
    tour.setTroubleshootingDelayMs(delayMs);
    QElapsedTimer sinceAppeared;
    // Started before the stage appears, so the measured time cannot be shorter than the timer's
    // own.
    sinceAppeared.start();
    tour.personalizeAppeared();
    EXPECT_TRUE(tour.showsWaitingRow());
    EXPECT_EQ(tour.listenKicker(), "LISTEN FOR IT");
    EXPECT_FALSE(tour.showsTroubleshooting());
    // For 150 ms the bound is 150 * 95 / 100 = 142 in whole numbers, less one: 141.
    EXPECT_GE(millisecondsUntilHelpShows(sinceAppeared), earliestHelp(delayMs));

    recordFirstSignal();
    // No events are processed after the signal, so the rows must already be gone when the call
    // returns.
    EXPECT_FALSE(tour.showsWaitingRow());
    EXPECT_FALSE(tour.showsTroubleshooting());
    EXPECT_FALSE(tour.isWaitingForSignal());
    EXPECT_EQ(tour.listenKicker(), "SIGNAL FOUND");
}

TEST_F(OnboardingTourTest, ComingBackWaitsTheFullDelayAgain) {
    // The first wait is a quarter of the delay: help counted from the first appearance would show
    // well before the full delay after the second.
    constexpr int delayMs = 1000;
    tour.setTroubleshootingDelayMs(delayMs);
    tour.personalizeAppeared();
    // A timer not restarted would have about 750 ms left after this quarter, clearly below the 949
    // ms demanded at the end.
    spin(delayMs / 4);
    // On a stalled machine the help may already show, and the measurement below would then end at
    // once and blame the tour wrongly.
    if (tour.showsTroubleshooting()) GTEST_SKIP() << "the machine stalled past the whole delay; nothing to compare";
    QElapsedTimer sinceBack;
    sinceBack.start();
    tour.personalizeAppeared();
    EXPECT_GE(millisecondsUntilHelpShows(sinceBack), earliestHelp(delayMs));
}

TEST_F(OnboardingTourTest, ASignalRecordedBeforeTheStageMeansNoWait) {
    recordFirstSignal();
    // A second tour over the same store has seen no signal itself and can know of it only from
    // what the store recorded.
    OnboardingTourModel later;
    later.setStore(store.get());
    later.setTroubleshootingDelayMs(10);
    later.personalizeAppeared();
    // Four times the delay, so a timer started by mistake would have had ample time to fire.
    spin(40);
    EXPECT_FALSE(later.isWaitingForSignal());
    EXPECT_FALSE(later.showsTroubleshooting());
    EXPECT_EQ(later.listenTitle(), "Now make the difference obvious.");
}

}  // namespace
}  // namespace sorvane::testing
