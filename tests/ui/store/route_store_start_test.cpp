// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "core/support/settings_registry.h"
#include "route_store_fixture.h"

namespace sorvane::testing {
namespace {

using Call = SimulatedAudioHardware::Call;

// Checks what happens when routes start, fail, stop and start again on simulated audio hardware. A
// test arranges processes, devices, faults or saved settings in the fixture, builds a store, and
// drives it through startAudio(), stopAudio(), refreshes or polls. It then compares the route
// record, the last error text, the live engines and the recorded outcomes. Hardware and settings
// belong to the fixture and outlive a store, so tests that loop over rows have to undo faults and
// removals between them.
class RouteStoreStartTest : public RouteStoreFixture {};

// Each row breaks one thing, or nothing, and checks that the health, the error text, the recorded
// outcome and the presence of an engine agree with each other.
TEST_F(RouteStoreStartTest, EachStartOutcomeSetsHealthTextAndRetentionOutcome) {
    struct Row {
        const char* label;
        std::function<void()> arrange;
        RouteHealth health;
        std::optional<std::string> text;
        std::optional<RetentionOutcome> outcome;
        bool live;
    };
    // The functions capture the fixture and read appProcess and speakers when they are called, not
    // when the table is built. They therefore act on the application added for the current row.
    const Row rows[] = {
        {"started", [] {}, RouteHealth::verified, std::nullopt, RetentionOutcome::success, true},
        {"application gone", [this] { hw.removeProcess(appProcess); }, RouteHealth::blocked, "app not running",
         RetentionOutcome::appUnavailable, false},
        {"no output device", [this] { hw.removeDevice(speakers); }, RouteHealth::blocked, "no output device",
         RetentionOutcome::outputUnavailable, false},
        {"engine fails on a stereo device: no retry", [this] { hw.failCall(Call::startOutputUnit, -50); },
         RouteHealth::lost, "render(startFailed(-50))", RetentionOutcome::engineFailure, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A fault set by an earlier row would otherwise still be in force, since the hardware is
        // shared by the rows.
        hw.clearFaults();
        // The ID is made from the next process number, so a row does not meet an application left
        // running by an earlier one.
        const std::string bundleID = std::string("org.example.") + std::to_string(nextPid);
        appProcess = addApp(bundleID);
        auto store = makeStore();
        const auto id = addRouteFor(*store, bundleID);
        row.arrange();
        // Refreshes the process list after the row has changed the hardware, so the start decides
        // on the present state.
        store->discovery().refresh();
        store->startAudio(id, false);
        EXPECT_EQ(store->route(id)->health, row.health);
        EXPECT_EQ(store->lastStartError(id), row.text);
        EXPECT_EQ(store->liveEngines().count(id) == 1, row.live);
        const auto outcomes = routeStartOutcomes(*store);
        // Stops the test on failure, because back() on an empty list is undefined.
        ASSERT_FALSE(outcomes.empty());
        EXPECT_EQ(outcomes.back(), row.outcome);
        store.reset();
        // Gives the following row an output again. Without it that row would be blocked for lack
        // of a device and never reach the engine failure it is about.
        if (row.text == "no output device")
            speakers = hw.addDevice({.uid = "speakers2", .name = "Speakers", .outputStreamChannels = {2}});
    }
}

// A route that cannot start with its surround format gets one more attempt in stereo. The first
// half lets that attempt succeed, the second makes it fail too.
TEST_F(RouteStoreStartTest, AFailedMultichannelStartIsRetriedOnceAsStereo) {
    auto [store, id] = surroundPlayerRoute(false);

    // The final 1 limits the fault to a single call: the multichannel attempt fails and the stereo
    // retry gets through.
    hw.failCall(Call::startOutputUnit, -50, SimulatedAudioHardware::kAnyObject, 1);
    store->startAudio(id, false);
    auto record = *store->route(id);
    EXPECT_EQ(record.health, RouteHealth::verified);
    EXPECT_EQ(store->lastStartError(id), std::nullopt);
    // The record has to describe what really runs, which is now two channels and no longer the
    // surround layout.
    EXPECT_EQ(record.lastCaptureMode, RouteCaptureMode::stereoFallback);
    EXPECT_EQ(record.effectiveOutputChannelCount, 2);
    EXPECT_EQ(record.effectiveOutputLayoutDescription, "Stereo Fallback");

    // Running as the fallback of the format the device still resolves to: a plain start leaves it.
    const auto* engine = store->audioEngine(id);
    store->startAudio(id, false);
    // The same engine pointer shows that nothing was rebuilt.
    EXPECT_EQ(store->audioEngine(id), engine);

    // The route must be stopped first, since a plain start would leave the running fallback alone.
    store->stopAudio(id);
    // With no limit on the fault both attempts fail, so the route ends as lost with the same text
    // as a failed stereo start.
    hw.failCall(Call::startOutputUnit, -50);
    store->startAudio(id, false);
    record = *store->route(id);
    EXPECT_EQ(record.health, RouteHealth::lost);
    EXPECT_EQ(store->lastStartError(id), "render(startFailed(-50))");
    EXPECT_EQ(routeStartOutcomes(*store).back(), RetentionOutcome::engineFailure);
}

// Covers both kinds of route. The record and the signal snapshot are checked separately, because a
// fallback must not show in either before audio has run.
TEST_F(RouteStoreStartTest, ANewRouteShowsNoStereoFallbackBeforeItFirstRuns) {
    addApp("org.example.Player");
    auto store = makeStore();
    const support::Uuid app = addRouteFor(*store, "org.example.Player");
    store->addLocalPlayerRoute();
    const support::Uuid player = *store->selectedRouteID();
    for (const support::Uuid& id : {app, player}) {
        EXPECT_NE(store->route(id)->lastCaptureMode, RouteCaptureMode::stereoFallback);
        EXPECT_FALSE(store->signalSnapshot(id).isFallback);
    }
}

// A failed attempt must not overwrite the format fields, even though the health does change to
// lost.
TEST_F(RouteStoreStartTest, AFailedStartLeavesTheRecordShowingTheFormatThatLastRan) {
    auto [store, id] = surroundPlayerRoute();
    // The test needs a route that has already run with six channels, otherwise there is no earlier
    // format to keep.
    ASSERT_EQ(store->route(id)->effectiveOutputChannelCount, 6);

    hw.failCall(Call::startOutputUnit, -50);
    // The start is forced because the route is already running. The fault has no limit, so the
    // stereo retry fails as well, yet the record must show neither attempt.
    store->startAudio(id, true);
    const auto record = *store->route(id);
    EXPECT_EQ(record.health, RouteHealth::lost);
    EXPECT_EQ(record.effectiveOutputChannelCount, 6);
    EXPECT_EQ(record.lastCaptureMode, RouteCaptureMode::multichannelStream);
}

TEST_F(RouteStoreStartTest, APlainStartLeavesARunningRouteAloneAndAForcedOneRebuildsIt) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->startAudio(id, false);
    // Empties the log so that tapsCreated() counts from here and leaves out the tap of the first
    // start.
    hw.clearCallLog();
    store->startAudio(id, false);
    EXPECT_EQ(tapsCreated(), 0);
    // A start that finds the route running records no second outcome either.
    EXPECT_EQ(routeStartOutcomes(*store).size(), 1u);
    store->startAudio(id, true);
    EXPECT_EQ(tapsCreated(), 1);
    EXPECT_EQ(store->route(id)->health, RouteHealth::verified);
}

// A forced start and restartLiveRoutes() replace a running engine, but for the listener playback
// goes on, so neither may count as an ending.
TEST_F(RouteStoreStartTest, OnlyTheEndOfPlaybackIsReportedNotARestart) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->stopAudio(id);
    EXPECT_EQ(playbackEndings, 0) << "nothing was playing";
    store->startAudio(id, false);
    store->startAudio(id, true);
    store->restartLiveRoutes();
    EXPECT_EQ(playbackEndings, 0);
    store->stopAudio(id);
    EXPECT_EQ(playbackEndings, 1);
    EXPECT_EQ(store->route(id)->health, RouteHealth::idle);
    // The route is already idle, so a second stop must not report the same ending twice.
    store->stopAudio(id);
    EXPECT_EQ(playbackEndings, 1);
}

// Application routes play to the system default; a device the route does not play to never blocks
// it. The player deck plays to its chosen device and is blocked without it.
TEST_F(RouteStoreStartTest, ApplicationRoutesFollowTheDefaultOutputAndAChosenDeviceNeverBlocksThem) {
    const auto usb = hw.addDevice({.uid = "usb", .name = "USB DAC", .outputStreamChannels = {2}});
    addApp("org.example.Player");
    // Both routes name the USB device as their output, so the different results below come from
    // the kind of route alone.
    AppRoute app(support::Uuid::random(), "org.example.Player", "Player", std::string("usb"), std::nullopt);
    AppRoute player(support::Uuid::random(), RouteStore::playerBundleID, "Local Library", std::string("usb"),
                    std::nullopt);
    player.kind = RouteKind::localPlayer;
    // The state is written before the store is built, because the store restores its routes from
    // the settings at that point.
    ASSERT_TRUE(RouteStatePersistence(defaults).write(*RouteStatePersistence::encode({std::nullopt, {app, player}})));
    auto store = makeStore();
    // This store is built without its services, so the process and device lists are filled by hand
    // before the first start.
    store->discovery().refresh();
    store->outputDevices().refresh();

    store->startAudio(app.id, false);
    store->startAudio(player.id, false);
    // The application route plays to the default speakers although its record names the USB
    // device.
    EXPECT_EQ(store->audioEngine(app.id)->routeFormat().outputDeviceUID, "speakers");
    EXPECT_TRUE(store->liveEngines().count(player.id));

    // The device disappears while both routes are running. The refresh lets the store see it, and
    // only the player loses its engine.
    hw.removeDevice(usb);
    store->outputDevices().refresh();
    EXPECT_TRUE(store->liveEngines().count(app.id));
    EXPECT_EQ(store->route(app.id)->health, RouteHealth::verified);
    EXPECT_EQ(store->lastStartError(app.id), std::nullopt);
    EXPECT_FALSE(store->liveEngines().count(player.id));
    EXPECT_EQ(store->route(player.id)->health, RouteHealth::blocked);
    EXPECT_EQ(store->lastStartError(player.id), "output device unavailable");

    // The USB device is still gone here, so this shows that a new start ignores the chosen device
    // too.
    store->stopAudio(app.id);
    store->startAudio(app.id, false);
    EXPECT_EQ(store->route(app.id)->health, RouteHealth::verified) << "a restart is not blocked either";
}

// Built with its services, the store copies both lists and handles each once as if it had just
// changed, an empty one too: the Auto route whose application plays starts and takes the name the
// desktop gives it, the player deck whose device is gone shows why, and the Auto poll runs every five
// seconds. Built without them it only restores the desk.
TEST_F(RouteStoreStartTest, StartingTheServicesHandlesProcessesAndDevicesOnceAndPollsTheAutoRoutes) {
    addApp("org.example.Player");
    AppRoute automatic(support::Uuid::random(), "org.example.Player", "Old name", std::nullopt, std::nullopt);
    automatic.activationMode = RouteActivationMode::automatic;
    AppRoute player(support::Uuid::random(), RouteStore::playerBundleID, "Local Library", std::string("usb"),
                    std::nullopt);
    player.kind = RouteKind::localPlayer;
    ASSERT_TRUE(
        RouteStatePersistence(defaults).write(*RouteStatePersistence::encode({std::nullopt, {automatic, player}})));

    struct Row {
        const char* label;
        bool startServices;
        bool anyOutput;
        std::size_t processes;
        std::size_t devices;
        RouteHealth autoHealth;
        std::string autoName;
        std::optional<std::string> playerText;
        int pollMs;
    };
    // The row without output comes last because the speakers it removes are not put back. Its Auto
    // route still takes the new name although it cannot start, so renaming does not depend on a
    // successful start.
    const Row rows[] = {
        {"services not started", false, true, 0, 0, RouteHealth::idle, "Old name", std::nullopt, 0},
        {"services started", true, true, 1, 1, RouteHealth::verified, "org.example.Player", "output device unavailable",
         5000},
        {"services started without any output", true, false, 1, 0, RouteHealth::blocked, "org.example.Player",
         "output device unavailable", 5000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        if (!row.anyOutput) hw.removeDevice(speakers);
        auto store = makeStore(row.startServices);
        EXPECT_EQ(store->availableProcesses().size(), row.processes);
        EXPECT_EQ(store->availableOutputDevices().size(), row.devices);
        // The Auto route must have an engine exactly when its expected health is verified, so the
        // table needs no separate column for it.
        EXPECT_EQ(store->liveEngines().count(automatic.id) == 1, row.autoHealth == RouteHealth::verified);
        EXPECT_EQ(store->route(automatic.id)->health, row.autoHealth);
        EXPECT_EQ(store->route(automatic.id)->displayName, row.autoName);
        EXPECT_EQ(store->lastStartError(player.id), row.playerText);
        // The interval is in milliseconds, and 0 stands for a poll that is not running.
        EXPECT_EQ(store->autoPollTimerInterval(), row.pollMs);
    }
}

// Each Auto poll looks at the process list again and lets the winner run: it sees an application
// that began to play although no notification said so, and it tries again a start that failed while
// the list stayed the same.
TEST_F(RouteStoreStartTest, TheAutoPollFindsWhatNoNotificationReportedAndRetriesAFailedStart) {
    struct Row {
        const char* label;
        bool playingBefore;
        bool failFirstStart;
    };
    // In the first row the application is silent when the route becomes automatic, so nothing
    // starts. In the second it already plays, but the engine fails.
    const Row rows[] = {
        {"an application that began to play unreported", false, false},
        {"a start that failed", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto app = addApp("org.example.Player", row.playingBefore);
        auto store = makeStore();
        const auto id = addRouteFor(*store, "org.example.Player");
        // The fault must be set before the mode changes, because switching to automatic already
        // tries to start the route.
        if (row.failFirstStart) hw.failCall(Call::startOutputUnit, -50);
        store->setActivationMode(RouteActivationMode::automatic, id);
        // Without this the poll could seem to work although the route was already live.
        ASSERT_FALSE(store->liveEngines().count(id));

        // Clears the fault and makes the application play, with no refresh or other call into the
        // store. What starts the route can then only be the poll.
        hw.clearFaults();
        hw.setProcessRunningOutput(app, true);
        store->autoPollTick();
        EXPECT_TRUE(store->liveEngines().count(id));
        EXPECT_EQ(store->route(id)->health, RouteHealth::verified);
        EXPECT_EQ(store->lastStartError(id), std::nullopt);
        store.reset();
        // Both rows use the same bundle ID, so the old process has to go before the next row adds
        // its own.
        hw.removeProcess(app);
    }
}

// The capture permission is probed again only once the user has answered the question: the answer
// now in force is stored, and only a changed one is shown and recorded. The window becoming active
// probes again; becoming inactive does not.
TEST_F(RouteStoreStartTest, ThePermissionIsProbedAgainOnlyOnceAnsweredAndOnlyAChangeIsRecorded) {
    using Status = AudioCapturePermission::Status;
    // Counts the permission events from the store's own record. Each row builds a new store and
    // expects one event or none.
    const auto recorded = [](RouteStore& store) {
        const auto& events = store.retention().state().preConsentEvents;
        return std::count_if(events.begin(), events.end(), [](const RetentionEvent& event) {
            return event.kind == RetentionEventKind::audioPermission;
        });
    };
    struct Row {
        const char* label;
        std::optional<std::string> stored;
        bool refused;  // the hardware refuses a capture tap now
        bool probed;
        Status status;
        bool changed;
    };
    // An absent or unreadable answer counts as not answered. Those rows also have the hardware
    // refuse taps, so a probe made by mistake would turn the status from unknown to denied.
    const Row rows[] = {
        {"never answered", std::nullopt, true, false, Status::unknown, false},
        {"an unreadable answer", "maybe", true, false, Status::unknown, false},
        {"granted and still granted", "granted", false, true, Status::granted, false},
        {"granted, now refused", "granted", true, true, Status::denied, true},
        {"denied, now allowed", "denied", false, true, Status::granted, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        hw.clearFaults();
        defaults.remove(settings::audioCapturePermission.key);
        // The answer is stored before the store is built, so the permission state starts from it.
        if (row.stored) defaults.set(settings::audioCapturePermission.key, *row.stored);
        auto store = makeStore();
        int announced = 0;
        QObject::connect(store->capturePermission(), &CapturePermissionState::statusChanged, [&] { ++announced; });
        // The refusal is set after the store is built, so it stands for a permission withdrawn
        // while the program runs.
        if (row.refused) hw.failCall(Call::createProcessTap, hardware_status::illegalOperation);
        hw.clearCallLog();

        store->capturePermission()->reprobeIfAnswered();
        // A probe shows up as an attempt to create a tap. A refused attempt counts too: the row
        // that is now refused also expects 1.
        EXPECT_EQ(tapsCreated(), row.probed ? 1 : 0);
        EXPECT_EQ(store->capturePermission()->status(), row.status);
        EXPECT_EQ(announced, row.changed ? 1 : 0);
        EXPECT_EQ(recorded(*store), row.changed ? 1 : 0);
        // A probe writes back the status it found, so "granted" becomes "denied" when taps are
        // refused. Without a probe the setting stays untouched: "maybe" remains "maybe" and an
        // absent value remains absent.
        EXPECT_EQ(defaults.get<std::string>(settings::audioCapturePermission.key),
                  row.probed ? std::optional(AudioCapturePermission::rawValue(row.status)) : row.stored);

        hw.clearCallLog();
        // The slot is called by its name through Qt's meta-object system, which the compiler does
        // not check. If the slot is renamed, the string here has to follow.
        QMetaObject::invokeMethod(store.get(), "applicationStateChanged",
                                  Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
        EXPECT_EQ(tapsCreated(), 0);
        QMetaObject::invokeMethod(store.get(), "applicationStateChanged",
                                  Q_ARG(Qt::ApplicationState, Qt::ApplicationActive));
        // A second probe runs even though the first has just confirmed the status. Rows without a
        // stored answer still make none.
        EXPECT_EQ(tapsCreated(), row.probed ? 1 : 0) << "the window became active";
    }
}

}  // namespace
}  // namespace sorvane::testing
