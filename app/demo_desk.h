// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A desk over simulated audio hardware for the screenshots and the benchmarks: speakers, a few
// playing applications with steady tones, settings in memory, no network and no session bus.
#include <QNetworkAccessManager>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/support/user_defaults.h"
#include "discarding_analytics_delivery.h"
#include "platform/simulated/simulated_audio_hardware.h"
#include "ui/engagement/inactive_notification_coordinator.h"
#include "ui/store/route_store.h"

namespace sorvane {

// The interface language the demo desk's settings show: the compiled translations and the one loaded.
struct DemoInterfaceLanguage {
    std::filesystem::path translationsFolder;
    std::string code = "en";
};

class DemoDesk final {
public:
    // The applications that play on the demo machine, in the order they started.
    static const std::vector<std::string>& playingApplications();

    using InterfaceLanguage = DemoInterfaceLanguage;

    // `captureDenied`: the capture permission probe is refused, as on a machine that forbids it.
    explicit DemoDesk(bool captureDenied = false, InterfaceLanguage language = {});
    ~DemoDesk();
    DemoDesk(const DemoDesk&) = delete;
    DemoDesk& operator=(const DemoDesk&) = delete;

    // The store with its services started; made once.
    RouteStore& store();
    // Adds a route for each of the first `count` playing applications and switches the first
    // `live` of them on; returns false when a route could not be added or started.
    bool addRoutes(int count, int live);
    // The simulated machine and the settings the store reads, for states that need more of them.
    SimulatedAudioHardware& hardware() { return hardware_; }
    support::UserDefaults& defaults() { return defaults_; }

private:
    SimulatedAudioHardware hardware_;
    support::UserDefaults defaults_;
    QNetworkAccessManager network_;
    DiscardingAnalyticsDelivery analytics_;
    InactiveNotificationCoordinator notifications_;
    InterfaceLanguage language_;
    std::unique_ptr<RouteStore> store_;
};

}  // namespace sorvane
