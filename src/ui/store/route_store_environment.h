// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the route store takes from the machine, so every rule runs headless in tests: the
// audio hardware, the settings, the main-thread executors and clocks, the network and session bus,
// the location services, and factories for what the application wires up around the store.
#include <QDBusConnection>
#include <QNetworkAccessManager>
#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/audio/process_discovery_service.h"
#include "core/recommendation/on_device_model_refiner.h"
#include "core/support/date.h"
#include "core/support/executors.h"
#include "core/support/user_defaults.h"
#include "core/updates/bundle_info.h"
#include "platform/audio_hardware.h"
#include "ui/layouts/location_services.h"
#include "ui/playback/local_player_model.h"
#include "ui/system/network_address_policy.h"

namespace sorvane {

class RetentionController;

struct RouteStoreEnvironment {
    // Asks the on-device model to polish AI Tune's gains; calls back once on the main thread.
    using RefinerFetch =
        std::function<void(const OnDeviceModelRefiner::Context& context, OnDeviceModelRefiner::Completion done)>;
    // Builds the engagement controller with the store as its parent (it lives as long as the store).
    using RetentionFactory = std::function<RetentionController&(support::UserDefaults& defaults, QObject* parent)>;

    AudioHardware& hardware;
    support::UserDefaults& defaults;
    support::MainExecutor onMain;
    support::DelayedMainExecutor onMainAfter;
    support::MonotonicClock uptime;
    std::function<support::Date()> now;
    QNetworkAccessManager& network;
    NetworkAddressPolicy addressPolicy;
    BundleInfo bundle;
    QDBusConnection sessionBus;
    LocationServices locationServices;
    LocalPlayerModel::LyricsLookup lyricsLookup;
    ProcessDiscoveryService::RunningApplicationLookup runningApplication;
    RetentionFactory makeRetention;
    RefinerFetch refinerFetch;
    // Where the compiled translations are, and the language this process was started in.
    std::filesystem::path translationsFolder;
    std::optional<std::string> launchLanguage;
    // Where the song memory keeps its file; empty keeps it in memory only.
    std::filesystem::path songMemoryFolder;
};

}  // namespace sorvane
