#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>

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

// A view that reacts to a new route finds the route's own meter model at once; a removed route's
// model stays alive through the change that removed it and is deleted on the event loop; every
// model, the shared silent one too, is C++'s to delete.
TEST_F(RouteStoreChangesTest, MeterModelsExistBeforeTheirRouteIsAnnouncedAndOutliveItsRemoval) {
    addApp("org.example.Player");
    auto store = makeStore();
    std::vector<RouteMeterModel*> seenOnAnnouncement;
    QObject::connect(store.get(), &RouteStore::routesChanged, [&] {
        for (const AppRoute& record : store->routes()) seenOnAnnouncement.push_back(store->meterModel(record.id));
    });
    const auto app = addRouteFor(*store, "org.example.Player");
    store->addLocalPlayerRoute();
    ASSERT_FALSE(seenOnAnnouncement.empty());
    for (RouteMeterModel* model : seenOnAnnouncement) EXPECT_NE(model, &RouteMeterModel::silent());
    EXPECT_EQ(QQmlEngine::objectOwnership(&RouteMeterModel::silent()), QQmlEngine::CppOwnership);
    EXPECT_EQ(QQmlEngine::objectOwnership(store->meterModel(app)), QQmlEngine::CppOwnership);

    const QPointer<RouteMeterModel> removed = store->meterModel(app);
    store->removeRoute(app);
    EXPECT_EQ(store->meterModel(app), &RouteMeterModel::silent());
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
        std::vector<const char*> order;  // "lost", "default", "list"
        bool playsThrough;               // never without a device to play on
    };
    const Row rows[] = {
        {"the loss first, with no default yet", {"lost", "default", "list"}, false},
        {"the loss first, the new default already set", {"default", "lost", "list"}, true},
        {"the device list first", {"default", "list", "lost"}, true},
        {"the device list before the new default", {"list", "lost", "default", "list"}, false},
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

        hw.removeDevice(playing);
        for (const std::string step : row.order) {
            if (step == "lost") hw.notify(playing, HardwareProperty::deviceIsAlive);
            if (step == "default") hw.setDefaultOutputDevice(speakers);
            if (step == "list") store->outputDevices().refresh();
            runMain();
        }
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

}  // namespace
}  // namespace sorvane::testing
