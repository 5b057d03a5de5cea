// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The route store's environment for tests: the machine's pieces the test chooses (audio hardware,
// settings, executors, clocks), and the same stand-ins for everything else — no lyrics, no
// running-application lookup, no session bus, no on-device model, an App Store build whose
// engagement controller delivers to fakes.
#include <QDBusConnection>
#include <QNetworkAccessManager>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engagement/engagement_fakes.h"
#include "support/fake_position_source.h"
#include "ui/engagement/retention_controller.h"
#include "ui/store/route_store_environment.h"

namespace sorvane::testing {

struct RouteStoreTestServices {
    AudioHardware& hardware;
    support::UserDefaults& defaults;
    QNetworkAccessManager& network;
    std::shared_ptr<FakePositionSource> positions;
    RecordingAnalyticsDelivery& delivery;
    ScriptedNotificationCoordinator& notifications;
    support::MainExecutor onMain;
    support::DelayedMainExecutor onMainAfter;
    support::MonotonicClock uptime;
    std::function<support::Date()> now;
    // A bus name that is never connected, so the store publishes nothing on the real session bus.
    QString sessionBusName;
};

inline RouteStoreEnvironment makeRouteStoreTestEnvironment(const RouteStoreTestServices& services) {
    BundleInfo bundle;
    bundle.distributionChannel = "appstore";
    return RouteStoreEnvironment{
        services.hardware,
        services.defaults,
        services.onMain,
        services.onMainAfter,
        services.uptime,
        services.now,
        services.network,
        NetworkAddressPolicy::httpsOnly(),
        bundle,
        QDBusConnection(services.sessionBusName),
        LocationServices{services.positions, {}, {}, {}},
        [](const std::filesystem::path&, std::optional<double>, std::function<void(std::vector<LyricLine>)> done) {
            done({});
        },
        {},
        [&delivery = services.delivery, &notifications = services.notifications,
         now = services.now](support::UserDefaults& settings, QObject* parent) -> RetentionController& {
            return *new RetentionController(RetentionController::Services{settings, DistributionChannel::appStore,
                                                                          BundleInfo{}, delivery, notifications, now,
                                                                          LocalCalendar("UTC"), [] { return false; }},
                                            now(), parent);
        },
        [](const OnDeviceModelRefiner::Context&, OnDeviceModelRefiner::Completion done) { done(std::nullopt); },
        "/nonexistent-translations",
        std::string("en"),
        {}};
}

}  // namespace sorvane::testing
