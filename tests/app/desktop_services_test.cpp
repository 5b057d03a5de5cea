// SPDX-License-Identifier: GPL-3.0-or-later
// The services the application builds around its route store, over simulated audio hardware and
// private XDG folders: where a data folder that cannot be made leaves the usage data and the song
// memory, and which distribution channel the lyrics look-up answers for.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QSignalSpy>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/recommendation/song_memory_store.h"
#include "desktop_services.h"
#include "support/private_session_bus.h"
#include "support/simulated_audio_hardware.h"
#include "support/temporary_folder.h"
#include "ui/engagement/analytics_client.h"
#include "ui/engagement/engagement_services.h"
#include "ui/engagement/retention_controller.h"
#include "ui/playback/lyrics_provider.h"
#include "ui/shell/storage_banner_model.h"
#include "ui/store/route_store.h"

namespace sorvane::testing {
namespace {

// Sets environment variables for one test and puts the previous values back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : previous_) {
            if (value) {
                qputenv(name.c_str(), *value);
            } else {
                qunsetenv(name.c_str());
            }
        }
    }

    void set(const std::string& name, const std::filesystem::path& value) {
        if (!previous_.count(name))
            previous_[name] =
                qEnvironmentVariableIsSet(name.c_str()) ? std::optional(qgetenv(name.c_str())) : std::nullopt;
        qputenv(name.c_str(), QByteArray::fromStdString(value.string()));
    }

private:
    std::map<std::string, std::optional<QByteArray>> previous_;
};

class DesktopServicesTest : public ::testing::Test {
protected:
    // Settings, cache and data in the test's folder; the session bus an address where none listens,
    // so nothing reaches the user's own keyring or notifications.
    void SetUp() override {
        environment.set("XDG_CONFIG_HOME", folder.path() / "config");
        environment.set("XDG_CACHE_HOME", folder.path() / "cache");
        environment.set("XDG_DATA_HOME", folder.path() / "data");
        environment.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder.path() / "no-bus").string());
    }

    // The build's bundle with the given channel; usage data goes to a loopback port where nothing
    // listens, so an upload fails at once.
    static BundleInfo bundleFor(std::optional<std::string> channel) {
        BundleInfo bundle;
        bundle.bundleIdentifier = "com.sorvane.Zephra";
        bundle.distributionChannel = std::move(channel);
        bundle.analyticsBaseURL = "https://127.0.0.1:1/";
        return bundle;
    }

    static std::unique_ptr<DesktopServices> makeServices(std::optional<std::string> channel) {
        return std::make_unique<DesktopServices>(std::make_unique<SimulatedAudioHardware>(true),
                                                 bundleFor(std::move(channel)));
    }

    // The route store over services with no distribution channel, the usage data client its
    // engagement services made (null when they are missing) and how many events the first launch
    // recorded before the user answered. The store goes before the services it was built on.
    struct ServedStore {
        std::unique_ptr<DesktopServices> services;
        std::unique_ptr<RouteStore> store;
        AnalyticsClient* analytics = nullptr;
        std::size_t backlog = 0;
    };

    static ServedStore makeServedStore() {
        ServedStore served;
        served.services = makeServices(std::nullopt);
        served.store = std::make_unique<RouteStore>(served.services->environment(), false);
        if (auto* engagement = served.store->findChild<EngagementServices*>())
            served.analytics = &engagement->analytics();
        served.backlog = served.store->retention().state().preConsentEvents.size();
        return served;
    }

    TemporaryFolder folder;
    ScopedEnvironment environment;
};

TEST_F(DesktopServicesTest, WithoutADataFolderUsageDataAndSongMemoryStayInMemoryAndTheBannerNamesBoth) {
    // The data home is a file, so the application's data folder cannot be made under it.
    std::ofstream(folder.path() / "not-a-folder") << "x";
    environment.set("XDG_DATA_HOME", folder.path() / "not-a-folder");
    const std::filesystem::path dataFolder = folder.path() / "not-a-folder" / "Zephra";

    const ServedStore served = makeServedStore();
    ASSERT_NE(served.analytics, nullptr);
    RouteStore& store = *served.store;
    const AnalyticsClient& analytics = *served.analytics;
    const std::size_t backlog = served.backlog;
    ASSERT_GT(backlog, 0u) << "a first launch records its event before the user answers";
    store.retention().acceptAnalytics();
    store.aiTune().songMemories().record("song", {1.0, 2.0}, {0.5, -0.5}, std::nullopt, std::nullopt, 180.0,
                                         support::Date(700000000));
    EXPECT_FALSE(store.aiTune().songMemories().flush());

    // The consent event and the backlog wait in memory once an upload failed.
    ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return analytics.retryAttempt() > 0; }));
    EXPECT_EQ(analytics.queuedEventCount(), backlog + 1);
    EXPECT_TRUE(store.aiTune().songMemories().memory("song").has_value());

    StorageBannerModel banner;
    banner.setStore(&store);
    EXPECT_TRUE(banner.shouldShow());
    EXPECT_TRUE(banner.changesLost());
    const QString queueFile = QString::fromStdString((dataFolder / AnalyticsClient::queueFileName).string());
    const QString songFile = QString::fromStdString((dataFolder / SongMemoryStore::fileName).string());
    // Neither file can be opened where it would be, so neither is written, and both say so.
    EXPECT_EQ(banner.details(),
              (QStringList{"The song memory file " + songFile +
                               " could not be read, so it is left untouched. What Zephra learns about songs now "
                               "will not be kept.",
                           "The anonymous usage data file " + queueFile +
                               " could not be read, so it is left untouched. Usage data not sent before Zephra "
                               "quits will be lost."}))
        << banner.details().join('\n').toStdString();
}

// With no data folder at all (neither the data home nor the home folder is an absolute path), usage
// data is held in memory: no queue file is named to the user or written anywhere, not even relative
// to the working folder, and the events wait for the next upload.
TEST_F(DesktopServicesTest, WithNoDataFolderUsageDataIsHeldInMemoryAndNoFileIsWritten) {
    environment.set("XDG_DATA_HOME", "relative-data");
    environment.set("HOME", "relative-home");

    const ServedStore served = makeServedStore();
    ASSERT_NE(served.analytics, nullptr);
    const AnalyticsClient& analytics = *served.analytics;
    const std::size_t backlog = served.backlog;
    served.store->retention().acceptAnalytics();

    ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return analytics.retryAttempt() > 0; }));
    EXPECT_EQ(analytics.queuedEventCount(), backlog + 1);
    EXPECT_EQ(analytics.queueFileState(), support::StoredFileState{});
    for (const char* written : {AnalyticsClient::queueFileName, "relative-data", "relative-home"}) {
        EXPECT_FALSE(std::filesystem::exists(written)) << written;
    }
}

// A song with no lyrics of its own: the look-up would go online next, which only the direct
// distribution does, and there only after asking the user first.
TEST_F(DesktopServicesTest, TheLyricsLookUpGoesOnlineOnlyInTheDirectDistribution) {
    const struct {
        std::optional<std::string> channel;
        bool asksToGoOnline;
    } cases[] = {
        {std::nullopt, true},
        {"direct", true},
        {"appstore", false},
    };
    const std::filesystem::path song = folder.path() / "Song Without Lyrics.mp3";
    std::ofstream(song) << "not audio";
    for (const auto& [channel, asksToGoOnline] : cases) {
        SCOPED_TRACE(channel.value_or("(absent)"));
        auto services = makeServices(channel);
        QSignalSpy asked(&services->lyrics(), &LyricsProvider::firstRemoteSyncNeeded);
        std::optional<std::vector<LyricLine>> found;
        services->environment().lyricsLookup(song, 180.0, [&found](std::vector<LyricLine> lines) { found = lines; });
        ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return found.has_value(); }));
        EXPECT_TRUE(found->empty());
        EXPECT_EQ(asked.count(), asksToGoOnline ? 1 : 0);
    }
}

}  // namespace
}  // namespace sorvane::testing
