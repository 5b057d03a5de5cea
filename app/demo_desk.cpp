// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_desk.h"

#include <QDBusConnection>

#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <vector>

#include "core/layouts/position_source.h"
#include "core/lyrics/local_lyrics_sources.h"
#include "core/support/settings_registry.h"
#include "main_thread_executors.h"
#include "ui/engagement/retention_controller.h"

namespace sorvane {
namespace {

struct DemoApplication {
    std::string bundleID;
    std::string name;
    double toneHz;
};

const std::vector<DemoApplication>& demoApplications() {
    static const std::vector<DemoApplication> applications{
        {"com.spotify.Client", "Spotify", 1000.0},
        {"org.videolan.VLC", "VLC media player", 440.0},
        {"io.mpv.Mpv", "mpv", 880.0},
        {"org.gnome.Rhythmbox3", "Rhythmbox", 330.0},
    };
    return applications;
}

// The demo machine knows no position: a feed that stays silent.
class NoPositionSource final : public PositionSource {
public:
    std::unique_ptr<PositionFeed> start(Handlers) override { return std::make_unique<PositionFeed>(); }
};

// A tone that beats twice a second and fades between beats, so meters and pulse lights move as
// they do with music rather than glowing at a steady peak. Every demo tone fits whole periods into
// the half-second beat, so that half second is computed once and played in a loop: a real player
// makes its sound in its own process, and the demo's players should cost the desk nothing either.
SimulatedAudioHardware::Signal tone(double hz) {
    constexpr std::size_t loopFrames = 24000;
    auto loop = std::make_shared<std::vector<float>>(loopFrames);
    for (std::size_t frame = 0; frame < loopFrames; ++frame) {
        const double seconds = static_cast<double>(frame) / 48000.0;
        const double beat = std::exp(-6.0 * seconds);
        (*loop)[frame] = static_cast<float>(0.4 * beat * std::sin(2 * std::numbers::pi * hz * seconds));
    }
    return [loop](std::uint64_t frame, std::uint32_t) { return (*loop)[frame % loopFrames]; };
}

}  // namespace

const std::vector<std::string>& DemoDesk::playingApplications() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> list;
        for (const auto& application : demoApplications()) list.push_back(application.bundleID);
        return list;
    }();
    return ids;
}

DemoDesk::DemoDesk(bool captureDenied, InterfaceLanguage language) : language_(std::move(language)) {
    hardware_.addDevice({.uid = "demo-speakers", .name = "Speakers", .outputStreamChannels = {2}});
    std::int32_t pid = 4100;
    for (const auto& application : demoApplications()) {
        const auto process = hardware_.addProcess({.pid = pid++,
                                                   .bundleID = application.bundleID,
                                                   .runningOutput = true,
                                                   .signal = tone(application.toneHz)});
        hardware_.setProcessName(process, application.name);
    }
    if (captureDenied) {
        hardware_.failCall(SimulatedAudioHardware::Call::createProcessTap, hardware_status::illegalOperation);
        // The probe runs again on start-up once it has been answered before.
        settings::audioCapturePermission.write(
            defaults_, AudioCapturePermission::rawValue(AudioCapturePermission::Status::denied));
    }
}

DemoDesk::~DemoDesk() {
    store_.reset();
}

RouteStore& DemoDesk::store() {
    if (store_) return *store_;
    // The channel of this build, so the settings show what it shows; the demo desk has no feed to
    // look for updates in and announces nothing (its analytics are discarded).
    BundleInfo bundle = BundleInfo::main();
    bundle.updateFeedURL.reset();
    bundle.analyticsBaseURL.reset();
    RouteStoreEnvironment environment{
        hardware_,
        defaults_,
        MainThreadExecutors::onMain(),
        MainThreadExecutors::onMainAfter(),
        support::steadyClock(),
        [] { return support::Date::now(); },
        network_,
        NetworkAddressPolicy::httpsOnly(),
        bundle,
        QDBusConnection(QStringLiteral("zephra-demo-desk-no-bus")),
        LocationServices{std::make_shared<NoPositionSource>(), {}, {}, {}},
        // Lyrics from the track's own sidecar file only: the demo machine has no network.
        [](const std::filesystem::path& file, std::optional<double>, std::function<void(std::vector<LyricLine>)> done) {
            done(LocalLyricsSources::loadSidecar(file).value_or(std::vector<LyricLine>{}));
        },
        {},
        [this](support::UserDefaults& defaults, QObject* parent) -> RetentionController& {
            return *new RetentionController(RetentionController::Services{defaults, DistributionChannel::appStore,
                                                                          BundleInfo{}, analytics_, notifications_,
                                                                          [] { return support::Date::now(); },
                                                                          LocalCalendar(), [] { return false; }},
                                            support::Date::now(), parent);
        },
        [](const OnDeviceModelRefiner::Context&, OnDeviceModelRefiner::Completion done) { done(std::nullopt); },
        language_.translationsFolder,
        language_.code,
        {}};
    store_ = std::make_unique<RouteStore>(std::move(environment), true);
    // The demo machine has been through the guided setup: the window opens on the desk.
    store_->retention().completeGuidedSetup(RetentionDestination::routeList);
    return *store_;
}

bool DemoDesk::addRoutes(int count, int live) {
    RouteStore& desk = store();
    desk.discovery().refresh();
    for (int index = 0; index < count && index < static_cast<int>(demoApplications().size()); ++index) {
        desk.addRoute(QString::fromStdString(demoApplications()[index].bundleID));
        const auto id = desk.selectedRouteID();
        if (!id) return false;
        if (index < live) {
            desk.setActivationMode(RouteActivationMode::on, *id);
            if (desk.liveEngines().count(*id) == 0) return false;
        }
    }
    return true;
}

}  // namespace sorvane
