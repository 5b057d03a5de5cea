// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_services.h"

#include <QDBusConnection>

#include "autostart_command.h"
#include "core/recommendation/song_memory_store.h"
#include "core/support/app_paths.h"
#include "core/updates/distribution_channel.h"
#include "main_thread_executors.h"
#include "platform/pipewire/pipewire_audio_hardware.h"
#include "ui/analysis/platform_model_refiner.h"
#include "ui/engagement/engagement_services.h"
#include "ui/engagement/launch_at_login_controller.h"
#include "ui/playback/lyrics_provider.h"
#include "ui/playback/lyrics_service_client.h"

namespace sorvane {
namespace {

// Holds the services of a real desktop session and hands them to the route store as one
// environment. The default constructor supplies PipeWire hardware and delegates to the one that
// accepts any hardware. The callbacks returned by environment() keep raw pointers to this object
// and its members, so it must outlive whatever may call them.
std::unique_ptr<support::UserDefaults> settingsFile() {
    support::AppPaths::ensureConfigFolder();
    const auto file = support::AppPaths::settingsFile();
    // With no settings path the defaults are built without a file, the same way the demo desk gets
    // its in-memory settings.
    return file ? std::make_unique<support::UserDefaults>(*file) : std::make_unique<support::UserDefaults>();
}

}  // namespace

DesktopServices::DesktopServices() : DesktopServices(std::make_unique<PipeWireAudioHardware>(), BundleInfo::main()) {}

// Members are initialised in the order the header declares them, whatever the order here.
// `defaults_` has to precede `translation_` and `lyrics_`, which dereference it, and `lyrics_`
// also needs `bundle_` and `lyricsClient_` ready.
DesktopServices::DesktopServices(std::unique_ptr<AudioHardware> hardware, BundleInfo bundle)
    : hardware_(std::move(hardware)),
      bundle_(std::move(bundle)),
      defaults_(settingsFile()),
      translation_(*defaults_, InterfaceTranslation::shippedFolder()),
      lyricsClient_(std::make_unique<LyricsServiceClient>(network_, LyricsServiceClient::Options{})),
      lyrics_(std::make_unique<LyricsProvider>(*defaults_, lyricsClient_.get(),
                                               LyricsProvider::optionsFor(currentDistributionChannel(bundle_)))),
      launchAtLogin_(std::make_unique<LaunchAtLoginController>(LaunchAtLoginController::defaultAutostartFolder(),
                                                               AutostartCommand::forThisProcess())) {}

DesktopServices::~DesktopServices() = default;

// Each call assembles a new environment around the same hardware, settings and lyrics provider;
// the steps inside the callbacks run only when the store invokes them.
RouteStoreEnvironment DesktopServices::environment() {
    // The stores are given the folder even when it cannot be made: their saves then fail, and the
    // storage banner names the file whose data will be lost, instead of keeping it in memory unsaid.
    support::AppPaths::ensureDataFolder();
    // Captured by value in the retention callback below, which may run after this function has
    // returned; a missing folder becomes an empty path there.
    const auto dataFolder = support::AppPaths::dataFolder();
    return RouteStoreEnvironment{
        *hardware_,
        *defaults_,
        MainThreadExecutors::onMain(),
        MainThreadExecutors::onMainAfter(),
        support::steadyClock(),
        [] { return support::Date::now(); },
        network_,
        NetworkAddressPolicy::httpsOnly(),
        bundle_,
        QDBusConnection::sessionBus(),
        LocationServices::system(),
        [lyrics = lyrics_.get()](const std::filesystem::path& file, std::optional<double> duration,
                                 std::function<void(std::vector<LyricLine>)> done) {
            // The provider is captured as a raw pointer, so ownership stays with `lyrics_`; `done`
            // is moved on and must not be used here afterwards.
            lyrics->loadLyrics(file, duration, std::move(done));
        },
        {},
        [this, dataFolder](support::UserDefaults& defaults, QObject* parent) -> RetentionController& {
            // Not deleted here: `parent` is passed along for ownership, and the controller
            // returned by reference belongs to this object. The login state is passed as a
            // function, so it is read when asked for and not fixed at this point.
            auto* services = new EngagementServices(
                EngagementServices::Inputs{defaults, currentDistributionChannel(bundle_), bundle_, network_,
                                           QDBusConnection::sessionBus(), dataFolder.value_or(std::filesystem::path()),
                                           [login = launchAtLogin_.get()] { return login->isEnabled(); }},
                support::Date::now(), parent);
            return services->retention();
        },
        [](const OnDeviceModelRefiner::Context& context, OnDeviceModelRefiner::Completion done) {
            PlatformModelRefiner::refine(context, std::move(done));
        },
        InterfaceTranslation::shippedFolder(),
        translation_.language(),
        SongMemoryStore::defaultFolder().value_or(std::filesystem::path())};
}

}  // namespace sorvane
