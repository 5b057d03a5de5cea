#include "desktop_services.h"

#include <QDBusConnection>

#include "autostart_command.h"
#include "core/profiles/application_resources.h"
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

std::unique_ptr<support::UserDefaults> settingsFile() {
    support::AppPaths::ensureConfigFolder();
    const auto file = support::AppPaths::settingsFile();
    return file ? std::make_unique<support::UserDefaults>(*file) : std::make_unique<support::UserDefaults>();
}

// The compiled translations beside the catalog: the first resource folder that exists.
std::filesystem::path translationsFolder() {
    const auto folders = application_resources::candidateFolders();
    for (const auto& folder : folders) {
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) return folder / "translations";
    }
    return folders.empty() ? std::filesystem::path() : folders.front() / "translations";
}

}  // namespace

DesktopServices::DesktopServices()
    : hardware_(std::make_unique<PipeWireAudioHardware>()),
      defaults_(settingsFile()),
      translation_(*defaults_, translationsFolder()),
      lyricsClient_(std::make_unique<LyricsServiceClient>(network_, LyricsServiceClient::Options{})),
      lyrics_(std::make_unique<LyricsProvider>(
          *defaults_, lyricsClient_.get(), LyricsProvider::optionsFor(currentDistributionChannel(BundleInfo::main())))),
      launchAtLogin_(std::make_unique<LaunchAtLoginController>(LaunchAtLoginController::defaultAutostartFolder(),
                                                               AutostartCommand::forThisProcess())) {}

DesktopServices::~DesktopServices() = default;

RouteStoreEnvironment DesktopServices::environment() {
    const BundleInfo bundle = BundleInfo::main();
    const auto dataFolder = support::AppPaths::ensureDataFolder();
    return RouteStoreEnvironment{
        *hardware_,
        *defaults_,
        MainThreadExecutors::onMain(),
        MainThreadExecutors::onMainAfter(),
        support::steadyClock(),
        [] { return support::Date::now(); },
        network_,
        NetworkAddressPolicy::httpsOnly(),
        bundle,
        QDBusConnection::sessionBus(),
        LocationServices::system(),
        [lyrics = lyrics_.get()](const std::filesystem::path& file, std::optional<double> duration,
                                 std::function<void(std::vector<LyricLine>)> done) {
            lyrics->loadLyrics(file, duration, std::move(done));
        },
        {},
        [this, bundle, dataFolder](support::UserDefaults& defaults, QObject* parent) -> RetentionController& {
            auto* services = new EngagementServices(
                EngagementServices::Inputs{defaults, currentDistributionChannel(bundle), bundle, network_,
                                           QDBusConnection::sessionBus(), dataFolder.value_or(std::filesystem::path()),
                                           [login = launchAtLogin_.get()] { return login->isEnabled(); }},
                support::Date::now(), parent);
            return services->retention();
        },
        [](const OnDeviceModelRefiner::Context& context, OnDeviceModelRefiner::Completion done) {
            PlatformModelRefiner::refine(context, std::move(done));
        },
        translationsFolder(),
        translation_.language(),
        SongMemoryStore::defaultFolder().value_or(std::filesystem::path())};
}

}  // namespace sorvane
