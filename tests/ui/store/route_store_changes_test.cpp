// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>

#include <algorithm>

#include "route_store_fixture.h"

namespace sorvane::testing {
namespace {

class RouteStoreChangesTest : public RouteStoreFixture {};

TEST_F(RouteStoreChangesTest, ProcessChangesPauseResumeAndReportAVanishedApplication) {
    const auto app = addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->setActivationMode(RouteActivationMode::on, id);
    ASSERT_EQ(store->route(id)->health, RouteHealth::verified);

    struct Step {
        const char* label;
        std::function<void()> change;
        RouteHealth health;
        std::optional<std::string> text;
        bool live;
    };
    const Step steps[] = {
        {"falls silent: paused", [&] { hw.setProcessRunningOutput(app, false); }, RouteHealth::paused, std::nullopt,
         false},
        {"plays again: resumed", [&] { hw.setProcessRunningOutput(app, true); }, RouteHealth::verified, std::nullopt,
         true},
        {"quits while live", [&] { hw.removeProcess(app); }, RouteHealth::lost, "source app stopped", false},
        {"list changes without it: kept", [&] { addApp("org.example.Other"); }, RouteHealth::lost, "source app stopped",
         false},
        {"comes back: idle, not started", [&] { addApp("org.example.Player", true); }, RouteHealth::idle, std::nullopt,
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.change();
        store->discovery().refresh();
        EXPECT_EQ(store->route(id)->health, step.health);
        EXPECT_EQ(store->lastStartError(id), step.text);
        EXPECT_EQ(store->liveEngines().count(id) == 1, step.live);
    }
}

// A player that ends and starts again as a new process of the same application: an Auto route
// follows the new process; a route switched on ends with its process and waits, idle, to be started,
// whether the store sees the old process leave first or finds the new one in its place.
TEST_F(RouteStoreChangesTest, AnApplicationThatRestartsIsFollowedByItsAutoRoute) {
    struct Row {
        const char* label;
        RouteActivationMode mode;
        bool seenLeaving;  // a look at the process list between the end and the new start
        bool live;
        RouteHealth health;
    };
    const Row rows[] = {
        {"auto, replaced between two looks", RouteActivationMode::automatic, false, true, RouteHealth::verified},
        {"auto, seen leaving", RouteActivationMode::automatic, true, true, RouteHealth::verified},
        {"on, replaced between two looks", RouteActivationMode::on, false, false, RouteHealth::idle},
        {"on, seen leaving", RouteActivationMode::on, true, false, RouteHealth::idle},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto first = addApp("org.example.Looper");
        auto store = makeStore();
        const auto id = addRouteFor(*store, "org.example.Looper");
        store->setActivationMode(row.mode, id);
        ASSERT_EQ(store->audioEngine(id)->processObjectID(), first);

        hw.removeProcess(first);
        if (row.seenLeaving) store->discovery().refresh();
        const auto second = addApp("org.example.Looper");
        store->discovery().refresh();

        EXPECT_EQ(store->liveEngines().count(id) == 1, row.live);
        EXPECT_EQ(store->route(id)->health, row.health);
        EXPECT_EQ(store->lastStartError(id), std::nullopt);
        EXPECT_FALSE(hw.isProcessMuted(first));
        if (row.live) {
            ASSERT_NE(store->audioEngine(id), nullptr);
            EXPECT_EQ(store->audioEngine(id)->processObjectID(), second);
        }
        EXPECT_EQ(hw.liveTaps().size(), row.live ? 1u : 0u) << "no tap left on the ended process";
        store.reset();
        hw.removeProcess(second);
    }
}

// Switched on while no output exists at all, however the store came to see none: it starts on the
// first output that is plugged.
TEST_F(RouteStoreChangesTest, ARouteSwitchedOnWithoutAnyOutputStartsOnTheNextOne) {
    addApp("org.example.Player");
    hw.removeDevice(speakers);
    auto store = makeStore();
    store->outputDevices().refresh();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->setActivationMode(RouteActivationMode::on, id);
    ASSERT_FALSE(store->liveEngines().count(id));
    ASSERT_EQ(store->lastStartError(id), "no output device");

    hw.addDevice({.uid = "fresh", .name = "Fresh", .outputStreamChannels = {2}});
    store->outputDevices().refresh();
    ASSERT_TRUE(store->liveEngines().count(id));
    EXPECT_EQ(store->audioEngine(id)->routeFormat().outputDeviceUID, "fresh");
    EXPECT_EQ(store->route(id)->health, RouteHealth::verified);
    EXPECT_EQ(store->lastStartError(id), std::nullopt);
}

// A view that reacts to a new route finds the route's own meter model at once; a removed route's
// model stays alive through the change that removed it and is deleted on the event loop; every
// model, the shared silent one too, is C++'s to delete.
TEST_F(RouteStoreChangesTest, MeterModelsExistBeforeTheirRouteIsAnnouncedAndOutliveItsRemoval) {
    addApp("org.example.Player");
    auto store = makeStore();
    std::vector<RouteMeterModel*> seenOnAnnouncement;
    QObject::connect(store.get(), &RouteStore::routesChanged, [&] {
        for (const AppRoute& record : store->routes()) seenOnAnnouncement.push_back(store->meters().model(record.id));
    });
    const auto app = addRouteFor(*store, "org.example.Player");
    store->addLocalPlayerRoute();
    ASSERT_FALSE(seenOnAnnouncement.empty());
    for (RouteMeterModel* model : seenOnAnnouncement) EXPECT_NE(model, &RouteMeterModel::silent());
    EXPECT_EQ(QQmlEngine::objectOwnership(&RouteMeterModel::silent()), QQmlEngine::CppOwnership);
    EXPECT_EQ(QQmlEngine::objectOwnership(store->meters().model(app)), QQmlEngine::CppOwnership);

    const QPointer<RouteMeterModel> removed = store->meters().model(app);
    store->removeRoute(app);
    EXPECT_EQ(store->meters().model(app), &RouteMeterModel::silent());
    ASSERT_TRUE(removed) << "deleted while the views of the change may still hold it";
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(removed) << "kept after the views let go";
}

TEST_F(RouteStoreChangesTest, ALiveRouteMovesToTheNewDefaultOutput) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->startAudio(id, false);
    const auto headphones = hw.addDevice({.uid = "phones", .name = "Headphones", .outputStreamChannels = {2}});
    hw.setDefaultOutputDevice(headphones);
    store->outputDevices().refresh();
    ASSERT_NE(store->audioEngine(id), nullptr);
    EXPECT_EQ(store->audioEngine(id)->routeFormat().outputDeviceUID, "phones");
    EXPECT_EQ(store->route(id)->health, RouteHealth::verified);
}

// An application route plays on the default output, so losing the device it plays on moves it to the
// new default, whichever of the loss, the device list and the new default reaches the store first.
TEST_F(RouteStoreChangesTest, AnApplicationRouteOutlivesTheOutputItPlaysOn) {
    struct Row {
        const char* label;
        std::vector<const char*>
            order;          // "lost", "late loss" (reaches the store with the next step), "default", "list"
        bool playsThrough;  // never without a device to play on
    };
    const Row rows[] = {
        {"the loss first, with no default yet", {"lost", "default", "list"}, false},
        {"the loss first, the new default already set", {"default", "lost", "list"}, true},
        {"the device list first", {"default", "list", "lost"}, true},
        {"the device list before the new default", {"list", "lost", "default", "list"}, false},
        {"the loss reported before the move and delivered after it", {"default", "late loss", "list"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto app = addApp("org.example.Player");
        const auto playing = hw.addDevice({.uid = "playing", .name = "Playing", .outputStreamChannels = {2}});
        hw.setDefaultOutputDevice(playing);
        auto store = makeStore();
        store->outputDevices().refresh();
        const auto id = addRouteFor(*store, "org.example.Player");
        store->setActivationMode(RouteActivationMode::on, id);
        ASSERT_EQ(store->audioEngine(id)->routeFormat().outputDeviceUID, "playing");

        hw.clearCallLog();
        hw.removeDevice(playing);
        for (const std::string step : row.order) {
            if (step == "lost" || step == "late loss") hw.notify(playing, HardwareProperty::deviceIsAlive);
            if (step == "default") hw.setDefaultOutputDevice(speakers);
            if (step == "list") store->outputDevices().refresh();
            if (step != "late loss") runMain();
        }
        EXPECT_EQ(tapsCreated(), 1) << "one restart per loss";
        EXPECT_EQ(store->route(id)->health, RouteHealth::verified);
        EXPECT_EQ(store->lastStartError(id), std::nullopt);
        ASSERT_TRUE(store->liveEngines().count(id));
        EXPECT_EQ(store->audioEngine(id)->routeFormat().outputDeviceUID, "speakers");
        if (row.playsThrough) {
            EXPECT_EQ(playbackEndings, 0) << "a move to another device is not the end of playback";
        }

        // Once the user stops it, the next device change leaves it off.
        store->stopAudio(id);
        hw.notify(speakers, HardwareProperty::deviceIsAlive);
        runMain();
        store->outputDevices().refresh();
        EXPECT_FALSE(store->liveEngines().count(id));
        store.reset();
        hw.removeProcess(app);
        playbackEndings = 0;
    }
}

// The output must keep taking the captured audio: when either side stops calling back, even for an
// application that reports no output, the route is restarted once, then shown silent until audio
// flows again.
TEST_F(RouteStoreChangesTest, ARouteShowsVerifiedOnlyWhileItsAudioFlows) {
    struct Row {
        const char* label;
        bool capture;  // the capture side keeps calling its IO procedure
        bool render;   // the output keeps calling its render callback
    };
    const Row rows[] = {{"the output stops pulling", true, false}, {"the capture stops delivering", false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto app = addApp("org.example.Player", false);
        auto store = makeStore();
        const auto id = addRouteFor(*store, "org.example.Player");
        store->startAudio(id, false);
        const auto runFor = [&](double seconds, bool capture, bool render) {
            for (int tick = 0; tick < static_cast<int>(seconds * 24); ++tick) {
                if (capture)
                    for (const auto aggregate : hw.liveAggregateDevices()) hw.runCaptureCycle(aggregate, 2000);
                if (render) hw.runRenderCycle(speakers, 2000);
                uptime += 1.0 / 24;
                store->meterTickBody();
            }
        };
        runFor(5, true, true);
        EXPECT_EQ(store->route(id)->health, RouteHealth::verified);
        hw.clearCallLog();

        runFor(3.5, row.capture, row.render);
        EXPECT_EQ(tapsCreated(), 1) << "restarted once the audio stopped for three seconds";
        EXPECT_EQ(store->route(id)->health, RouteHealth::verified);

        runFor(3.5, row.capture, row.render);
        EXPECT_EQ(tapsCreated(), 1) << "one restart per 30 s";
        EXPECT_EQ(store->route(id)->health, RouteHealth::attention);
        EXPECT_EQ(store->lastStartError(id), "no audio flowing");
        EXPECT_TRUE(store->liveEngines().count(id));

        runFor(0.5, true, true);
        EXPECT_EQ(store->route(id)->health, RouteHealth::verified);
        EXPECT_EQ(store->lastStartError(id), std::nullopt);

        runFor(3.5, row.capture, row.render);
        store->stopAudio(id);
        EXPECT_EQ(store->route(id)->health, RouteHealth::idle) << "the silence goes with the engine";
        EXPECT_EQ(store->lastStartError(id), std::nullopt);
        store.reset();
        hw.removeProcess(app);
    }
}

// Two Auto routes, A before B: A plays alone and wins; B starts too and A stays; A stops and B wins.
TEST_F(RouteStoreChangesTest, TheAutoWinnerStaysUntilItsApplicationFallsSilent) {
    const auto a = addApp("org.example.A", false);
    const auto b = addApp("org.example.B", false);
    auto store = makeStore();
    const auto routeA = addRouteFor(*store, "org.example.A");
    const auto routeB = addRouteFor(*store, "org.example.B");
    EXPECT_FALSE(store->hasAutoPollTimer());
    store->setActivationMode(RouteActivationMode::automatic, routeA);
    store->setActivationMode(RouteActivationMode::automatic, routeB);
    EXPECT_TRUE(store->hasAutoPollTimer());
    EXPECT_TRUE(store->liveEngines().empty());

    struct Step {
        const char* label;
        AudioObjectId process;
        bool playing;
        bool liveA;
        bool liveB;
        RouteHealth healthA;
    };
    const Step steps[] = {
        {"A plays alone", a, true, true, false, RouteHealth::verified},
        {"B plays too: A stays", b, true, true, false, RouteHealth::verified},
        {"A stops: B wins, A paused", a, false, false, true, RouteHealth::paused},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        hw.setProcessRunningOutput(step.process, step.playing);
        store->discovery().refresh();
        EXPECT_EQ(store->liveEngines().count(routeA) == 1, step.liveA);
        EXPECT_EQ(store->liveEngines().count(routeB) == 1, step.liveB);
        EXPECT_EQ(store->route(routeA)->health, step.healthA);
    }
    EXPECT_EQ(playbackEndings, 0) << "a hand-over is not the end of playback";

    store->setActivationMode(RouteActivationMode::off, routeA);
    EXPECT_EQ(store->route(routeA)->health, RouteHealth::idle);
    EXPECT_TRUE(store->hasAutoPollTimer());
    store->removeRoute(routeB);
    EXPECT_FALSE(store->hasAutoPollTimer());
    EXPECT_EQ(store->selectedRouteID(), routeA);
}

TEST_F(RouteStoreChangesTest, SwitchingMultichannelOffRebuildsOnlyTheRoutesItChanges) {
    auto [store, id] = surroundPlayerRoute();
    ASSERT_EQ(store->route(id)->effectiveOutputChannelCount, 6);
    store->setMultichannelOutput(false);
    EXPECT_FALSE(store->multichannelOutputEnabled());
    EXPECT_EQ(store->route(id)->effectiveOutputChannelCount, 2);
    EXPECT_EQ(store->route(id)->health, RouteHealth::verified);
}

// A route that fell back to stereo is rebuilt at every turn of the multichannel switch, even when the
// format it resolves to is the same fallback again, so switching multichannel back on brings the
// surround format back.
TEST_F(RouteStoreChangesTest, TheMultichannelSwitchRebuildsARouteOnTheStereoFallback) {
    auto [store, id] = surroundPlayerRoute(false);
    hw.failCall(SimulatedAudioHardware::Call::startOutputUnit, -50, SimulatedAudioHardware::kAnyObject, 1);
    store->startAudio(id, false);
    ASSERT_EQ(store->route(id)->lastCaptureMode, RouteCaptureMode::stereoFallback);

    // Setting the value the switch already has changes nothing, restarts nothing and announces nothing.
    long announced = 0;
    QObject::connect(store.get(), &RouteStore::multichannelOutputChanged, [&announced] { ++announced; });
    struct Step {
        const char* name;
        bool multichannel;
        std::int64_t channels;
        RouteCaptureMode mode;
        long rebuilds;
    };
    const Step steps[] = {
        {"switched off", false, 2, RouteCaptureMode::stereoFallback, 1},
        {"off again", false, 2, RouteCaptureMode::stereoFallback, 0},
        {"switched on", true, 6, RouteCaptureMode::multichannelStream, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        hw.clearCallLog();
        announced = 0;
        store->setMultichannelOutput(step.multichannel);
        EXPECT_EQ(announced, step.rebuilds) << "the settings view follows every change";
        EXPECT_EQ(tapsCreated(), step.rebuilds);
        EXPECT_EQ(store->route(id)->effectiveOutputChannelCount, step.channels);
        EXPECT_EQ(store->route(id)->lastCaptureMode, step.mode);
        EXPECT_EQ(store->route(id)->health, RouteHealth::verified);
    }
}

// The player deck keeps its chosen device while the device is gone: stopped and blocked while it is
// away, idle without the text once it is back (not started by the change), and on that device again
// at its next start, not on the default output.
TEST_F(RouteStoreChangesTest, ThePlayerDeckPlaysOnItsChosenDeviceAgainWhenItComesBack) {
    const SimulatedAudioHardware::DeviceSetup usbSetup{.uid = "usb", .name = "USB DAC", .outputStreamChannels = {2}};
    auto usb = hw.addDevice(usbSetup);
    AppRoute player(support::Uuid::random(), RouteStore::playerBundleID, "Local Library", std::string("usb"),
                    std::nullopt);
    player.kind = RouteKind::localPlayer;
    ASSERT_TRUE(RouteStatePersistence(defaults).write(*RouteStatePersistence::encode({std::nullopt, {player}})));
    auto store = makeStore();
    store->outputDevices().refresh();
    store->startAudio(player.id, false);
    ASSERT_TRUE(store->liveEngines().count(player.id));
    ASSERT_TRUE(hw.outputUnitFormat(usb));

    hw.removeDevice(usb);
    store->outputDevices().refresh();
    EXPECT_FALSE(store->liveEngines().count(player.id));
    EXPECT_EQ(store->route(player.id)->health, RouteHealth::blocked);
    EXPECT_EQ(store->lastStartError(player.id), "output device unavailable");

    usb = hw.addDevice(usbSetup);
    store->outputDevices().refresh();
    EXPECT_FALSE(store->liveEngines().count(player.id)) << "a device that comes back starts nothing";
    EXPECT_EQ(store->route(player.id)->health, RouteHealth::idle);
    EXPECT_EQ(store->lastStartError(player.id), std::nullopt);

    store->startAudio(player.id, false);
    EXPECT_TRUE(store->liveEngines().count(player.id));
    EXPECT_EQ(store->route(player.id)->health, RouteHealth::verified);
    EXPECT_TRUE(hw.outputUnitFormat(usb));
    EXPECT_FALSE(hw.outputUnitFormat(speakers));
}

// Every look at the process list writes the name the desktop gives an application into its route;
// an application that is gone leaves the last name in place.
TEST_F(RouteStoreChangesTest, ARouteTakesTheApplicationsNameFromEachLookAtTheProcessList) {
    const auto app = addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    ASSERT_EQ(store->route(id)->displayName, "org.example.Player");

    struct Step {
        const char* label;
        std::function<void()> change;
        std::string name;
    };
    const Step steps[] = {
        {"named", [&] { hw.setProcessName(app, "Player"); }, "Player"},
        {"renamed", [&] { hw.setProcessName(app, "Player Deluxe"); }, "Player Deluxe"},
        {"gone", [&] { hw.removeProcess(app); }, "Player Deluxe"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.change();
        store->discovery().refresh();
        EXPECT_EQ(store->route(id)->displayName, step.name);
        EXPECT_EQ(store->routeList()->data(store->routeList()->index(0), RouteListModel::displayNameRole).toString(),
                  QString::fromStdString(step.name));
    }
}

}  // namespace
}  // namespace sorvane::testing
