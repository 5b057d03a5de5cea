// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>

#include "core/support/settings_registry.h"
#include "route_store_fixture.h"

namespace sorvane::testing {
namespace {

// Checks how the route store saves and restores its desk, and how it paces work from settings and
// a clock the tests move by hand. Stores come from the fixture and share its defaults and
// hardware. A change queues a save that reaches the defaults when runDelayed runs, while glides
// and the stall check advance when a test adds to uptime and then calls meterTickBody.
class RouteStoreStateTest : public RouteStoreFixture {
protected:
    std::optional<RouteStatePersistence::Bytes> stored() const {
        return defaults.get<RouteStatePersistence::Bytes>(settings::routesState.key);
    }
    void storeDesk(const std::vector<AppRoute>& routes, std::optional<support::Uuid> selected) {
        // A fatal gtest assertion needs a void function, and a failure here returns from this
        // helper only, not from the test that called it.
        ASSERT_TRUE(RouteStatePersistence(defaults).write(*RouteStatePersistence::encode({selected, routes})));
    }
    static AppRoute record(const char* bundleID, RouteHealth health = RouteHealth::idle) {
        AppRoute made(support::Uuid::random(), bundleID, bundleID, std::nullopt, std::nullopt);
        made.health = health;
        return made;
    }
};

TEST_F(RouteStoreStateTest, ABurstOfChangesIsSavedOnceAfterTheDelayAndAnUndoneChangeWritesNothing) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    EXPECT_FALSE(stored());
    ASSERT_FALSE(delayed.empty());
    EXPECT_EQ(delayed.back().delay, 0.35);
    runDelayed();
    const auto first = stored();
    ASSERT_TRUE(first);

    store->requestBandGain(3, 2, id, false);
    store->requestBandGain(0, 2, id, false);
    // Band 2 went from 0 to 3 and back, so the state encodes to the bytes saved last. Removing
    // them from the defaults makes a rewrite visible, and shows that the store compares with what
    // it last wrote, not with what the defaults now hold.
    defaults.remove(settings::routesState.key);
    runDelayed();
    EXPECT_FALSE(stored()) << "equal bytes are not written again";

    store->requestBandGain(4, 2, id, false);
    store->setSelectedRouteID(std::nullopt);
    runDelayed();
    const auto bytes = stored();
    ASSERT_TRUE(bytes);
    const std::string text(bytes->begin(), bytes->end());
    EXPECT_EQ(text.find("selectedRouteID"), std::string::npos);
    EXPECT_NE(text.find("\"gainDb\":4"), std::string::npos);
}

TEST_F(RouteStoreStateTest, NonFiniteEditsAreIgnoredSoSavesKeepWorking) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    // JSON has no notation for NaN or infinity, so such values must be turned away before they
    // reach the route. A finite value out of range is limited instead: the trim of 40 below ends
    // at 12.
    store->requestBandGain(std::numeric_limits<double>::quiet_NaN(), 1, id, false);
    store->requestTrim(std::numeric_limits<double>::infinity(), id);
    EXPECT_EQ(store->route(id)->customEQBands[1].gainDb, 0);
    EXPECT_EQ(store->route(id)->outputTrimDb, 0);
    store->requestTrim(40, id);
    EXPECT_EQ(store->route(id)->outputTrimDb, 12);
    runDelayed();
    EXPECT_TRUE(stored());
}

TEST_F(RouteStoreStateTest, NoSaveWhileAGlideIsPendingAndOneAfterItLands) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->startAudio(id, false);
    // Flushes the save queued by adding the route, so a pending save seen below can come only from
    // the edits that follow.
    runDelayed();
    store->requestBandGain(6, 0, id, true);
    EXPECT_DOUBLE_EQ(store->meterTimerInterval(), 1.0 / 30);
    store->setSelectedRouteID(std::nullopt);
    EXPECT_FALSE(store->hasPendingSave());
    // At the default pace of 24 dB per second a tick of 1/30 s moves 0.8 dB, so 6 dB takes 7.5
    // steps: seven ticks reach 5.6 and the eighth lands on 6. The check precedes the tick, so it
    // covers the state after the seventh but not after the landing.
    for (int tick = 0; tick < 8; ++tick) {
        EXPECT_FALSE(store->hasPendingSave());
        uptime += 1.0 / 30;
        store->meterTickBody();
    }
    EXPECT_EQ(store->route(id)->customEQBands[0].gainDb, 6);
    EXPECT_TRUE(store->hasPendingSave());
    EXPECT_DOUBLE_EQ(store->meterTimerInterval(), 1.0 / 24);
}

TEST_F(RouteStoreStateTest, QuitWritesPendingChangesWithGlideTargetsAndHandsApplicationsBack) {
    const auto app = addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->startAudio(id, false);
    store->requestBandGain(-5, 3, id, true);
    ASSERT_TRUE(hw.isProcessMuted(app));
    // No tick has run since the glide to -5 dB began, so the saved gain must be the target and not
    // the value reached so far. The application has to be unmuted too, or it would stay silent
    // with no engine left to play it.
    store->prepareForQuit();
    EXPECT_FALSE(hw.isProcessMuted(app));
    EXPECT_TRUE(store->liveEngines().empty());
    const auto loaded = RouteStatePersistence(defaults).load();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->state.routes.size(), 1u);
    EXPECT_EQ(loaded->state.routes[0].customEQBands[3].gainDb, -5);
    EXPECT_EQ(loaded->state.routes[0].health, RouteHealth::verified) << "the desk as it was, restored idle";
}

TEST_F(RouteStoreStateTest, RestoreBringsBackTheDeskWithEveryRouteIdle) {
    const AppRoute a = record("org.example.A", RouteHealth::verified);
    const AppRoute b = record("org.example.B", RouteHealth::paused);
    struct Row {
        const char* label;
        std::function<void()> arrange;
        std::size_t routes;
        std::optional<support::Uuid> selected;
    };
    // The selection has three outcomes: a known identifier is kept, an unknown one falls back to
    // the first route, and a missing one stays empty.
    const Row rows[] = {
        {"nothing stored", [] {}, 0, std::nullopt},
        {"malformed", [&] { defaults.set(settings::routesState.key, std::string("x")); }, 0, std::nullopt},
        {"unknown selection falls back to the first",
         [&] {
             storeDesk({a, b}, support::Uuid::random());
         },
         2, a.id},
        {"no selection stays none",
         [&] {
             storeDesk({a, b}, std::nullopt);
         },
         2, std::nullopt},
        {"one bad record among good ones",
         [&] {
             // Built by hand because encode takes whole AppRoute records and could not produce an
             // entry with only a numeric id. That entry alone is dropped, leaving two routes and
             // the selection of b.
             const std::string text = "{\"selectedRouteID\":\"" + b.id.toString() + "\",\"routes\":[" +
                                      a.toJson().dump() + ",{\"id\":7}," + b.toJson().dump() + "]}";
             defaults.set(settings::routesState.key, RouteStatePersistence::Bytes(text.begin(), text.end()));
         },
         2, b.id},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        defaults.remove(settings::routesState.key);
        row.arrange();
        auto store = makeStore();
        EXPECT_EQ(store->routes().size(), row.routes);
        EXPECT_EQ(store->selectedRouteID(), row.selected);
        EXPECT_TRUE(store->liveEngines().empty());
        for (const AppRoute& restored : store->routes()) {
            // The rows store a as verified and b as paused, so idle here shows that health is
            // reset on restore.
            EXPECT_EQ(restored.health, RouteHealth::idle);
            EXPECT_NE(store->meters().model(restored.id), &RouteMeterModel::silent());
        }
        EXPECT_TRUE(delayed.empty()) << "restoring schedules no save";
        delayed.clear();
    }
}

TEST_F(RouteStoreStateTest, SettingsReadAtEveryUse) {
    auto store = makeStore();
    struct Row {
        const char* label;
        std::optional<support::UserDefaults::Value> stored;
        double pace;
    };
    // The same store serves all the rows, so a pace cached at construction would fail here.
    // Numbers are limited to 3 through 240, an integer is accepted like a double, and text counts
    // as absent and gives 24.
    const Row rows[] = {
        {"absent", std::nullopt, 24},
        {"1", support::UserDefaults::Value(std::int64_t{1}), 3},
        {"1000", support::UserDefaults::Value(1000.0), 240},
        {"12", support::UserDefaults::Value(12.0), 12},
        {"text", support::UserDefaults::Value(std::string("fast")), 24},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        defaults.remove(settings::bandSlewPace.key);
        if (row.stored) defaults.set(settings::bandSlewPace.key, *row.stored);
        EXPECT_EQ(store->bandSlewPaceDbPerSecond(), row.pace);
    }
    EXPECT_TRUE(store->multichannelOutputEnabled());
    defaults.set(settings::multichannelOutput.key, std::string("no"));
    EXPECT_TRUE(store->multichannelOutputEnabled());
    defaults.set(settings::multichannelOutput.key, false);
    EXPECT_FALSE(store->multichannelOutputEnabled());

    defaults.set(settings::viewMode.key, std::string("Community"));
    EXPECT_EQ(makeStore()->viewMode(), MainViewMode::eq);
    defaults.set(settings::viewMode.key, std::string("community"));
    EXPECT_EQ(makeStore()->viewMode(), MainViewMode::community);
}

TEST_F(RouteStoreStateTest, TheMeterTimerFollowsWhatTheUserCanSeeAndLeavesWithTheLastRoute) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->setUIVisible(false);
    // A route alone needs no timer. It exists while audio runs, even with the interface hidden,
    // where it slows to ten ticks a second.
    EXPECT_FALSE(store->hasMeterTimer());
    store->startAudio(id, false);
    EXPECT_DOUBLE_EQ(store->meterTimerInterval(), 0.1);
    store->setUIVisible(true);
    EXPECT_DOUBLE_EQ(store->meterTimerInterval(), 1.0 / 24);
    store->setLowPowerMode(true);
    EXPECT_DOUBLE_EQ(store->meterTimerInterval(), 1.0 / 15);
    store->stopAudio(id);
    EXPECT_FALSE(store->hasMeterTimer());
    EXPECT_EQ(store->meterTimerInterval(), 0);
}

TEST_F(RouteStoreStateTest, AStalledCaptureIsRestartedAfterThreeSecondsWithoutEndingPlayback) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->startAudio(id, false);
    // With the calls logged so far cleared, the first new entry marks the restart.
    hw.clearCallLog();
    int ticks = 0;
    while (ticks < 200 && hw.callLog().empty()) {
        uptime += 1.0 / 24;
        store->meterTickBody();
        ++ticks;
    }
    EXPECT_EQ(ticks, 72) << "3 s of ticks at 1/24 s";
    EXPECT_EQ(store->route(id)->health, RouteHealth::verified);
    EXPECT_EQ(playbackEndings, 0);
    hw.clearCallLog();
    // 719 ticks of 1/24 s make about 29.96 s, one tick short of the 30 s during which a second
    // restart is held back.
    for (int i = 0; i < 30 * 24 - 1; ++i) {
        uptime += 1.0 / 24;
        store->meterTickBody();
    }
    EXPECT_TRUE(hw.callLog().empty()) << "no second restart within 30 s";
}

}  // namespace
}  // namespace sorvane::testing
