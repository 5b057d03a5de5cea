// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A route store over the simulated audio hardware with in-memory settings, a main queue and delayed
// work the test runs by hand, a clock the test moves, and an engagement controller with fakes.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "route_store_test_environment.h"
#include "support/simulated_audio_hardware.h"
#include "ui/store/route_store.h"

namespace sorvane::testing {

class RouteStoreFixture : public ::testing::Test {
protected:
    struct DelayedWork {
        double delay;
        std::function<void()> work;
    };

    RouteStoreFixture() {
        speakers = hw.addDevice({.uid = "speakers", .name = "Speakers", .outputStreamChannels = {2}});
    }

    // The store's environment; its settings are `defaults` unless `settings` is given.
    RouteStoreEnvironment environment(support::UserDefaults* settings = nullptr) {
        return makeRouteStoreTestEnvironment({
            .hardware = hw,
            .defaults = settings ? *settings : defaults,
            .network = network,
            .positions = positions,
            .delivery = delivery,
            .notifications = notifications,
            .onMain = [this](std::function<void()> work) { mainQueue.push_back(std::move(work)); },
            .onMainAfter =
                [this](double delay, std::function<void()> work) {
                    delayed.push_back({delay, std::move(work)});
                },
            .uptime = [this] { return uptime; },
            .now = [this] { return now; },
            .sessionBusName = QStringLiteral("zephra-store-test-no-bus"),
        });
    }

    std::unique_ptr<RouteStore> makeStore(bool startServices = false) {
        auto made = std::make_unique<RouteStore>(environment(), startServices);
        QObject::connect(made.get(), &RouteStore::playbackEnded, [this] { ++playbackEndings; });
        return made;
    }

    AudioObjectId addApp(const std::string& bundleID, bool playing = true) {
        return hw.addProcess({.pid = nextPid++,
                              .bundleID = bundleID,
                              .runningOutput = playing,
                              .signal = [](std::uint64_t, std::uint32_t) { return 0.25f; }});
    }

    // Adds a route for a running application, as the process picker does.
    support::Uuid addRouteFor(RouteStore& store, const std::string& bundleID) {
        store.discovery().refresh();
        store.addRoute(QString::fromStdString(bundleID));
        return *store.selectedRouteID();
    }

    struct StartedRoute {
        std::unique_ptr<RouteStore> store;
        support::Uuid id;
    };

    // The speakers replaced by a 6-channel device, a playing application and its route, started when
    // `start` says so.
    StartedRoute surroundPlayerRoute(bool start = true) {
        hw.removeDevice(speakers);
        hw.addDevice({.uid = "surround", .name = "Surround", .outputStreamChannels = {6}});
        addApp("org.example.Player");
        StartedRoute made{makeStore(), {}};
        made.id = addRouteFor(*made.store, "org.example.Player");
        if (start) made.store->startAudio(made.id, false);
        return made;
    }

    // Runs the main queue until it is empty.
    void runMain() {
        while (!mainQueue.empty()) {
            auto work = std::move(mainQueue.front());
            mainQueue.pop_front();
            work();
        }
    }

    // Runs the delayed work handed out so far.
    void runDelayed() {
        auto due = std::move(delayed);
        delayed.clear();
        for (auto& item : due) item.work();
    }

    // The process taps made since the hardware's call log was last cleared: one per start or probe.
    std::ptrdiff_t tapsCreated() const {
        const auto log = hw.callLog();
        return std::count(log.begin(), log.end(), "createProcessTap");
    }

    std::vector<RetentionOutcome> routeStartOutcomes(RouteStore& store) const {
        std::vector<RetentionOutcome> outcomes;
        for (const auto& event : store.retention().state().preConsentEvents)
            if (event.kind == RetentionEventKind::routeStart && event.details.outcome)
                outcomes.push_back(*event.details.outcome);
        return outcomes;
    }

    SimulatedAudioHardware hw{true};
    support::UserDefaults defaults;
    std::deque<std::function<void()>> mainQueue;
    std::vector<DelayedWork> delayed;
    double uptime = 1000;
    support::Date now{700000000};
    QNetworkAccessManager network;
    std::shared_ptr<FakePositionSource> positions = std::make_shared<FakePositionSource>();
    RecordingAnalyticsDelivery delivery;
    ScriptedNotificationCoordinator notifications;
    AudioObjectId speakers = 0;
    AudioObjectId appProcess = 0;
    std::int32_t nextPid = 100;
    int playbackEndings = 0;
};

}  // namespace sorvane::testing
