// SPDX-License-Identifier: GPL-3.0-or-later
// The storage banner: what it says for a settings, song-memory or analytics queue file that could not
// be read, could not be saved, or was damaged and copied aside, and that a loss of changes is never
// dismissed; and the routes, presets, layouts and places left out because they could not be read.
#include "core/support/settings_registry.h"
#include "ui/shell/storage_banner_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QNetworkAccessManager>

#include <fstream>
#include <memory>

#include "core/layouts/layout_store.h"
#include "core/models/saved_place.h"
#include "core/recommendation/song_memory_store.h"
#include "core/store/preset_store.h"
#include "core/store/route_state_persistence.h"
#include "core/support/atomic_file.h"
#include "core/support/user_defaults.h"
#include "engagement/engagement_fakes.h"
#include "store/route_store_fixture.h"
#include "support/file_size_limit.h"
#include "support/temporary_folder.h"
#include "ui/engagement/analytics_client.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;

class StorageBannerModelTest : public ::testing::Test {
protected:
    void writeSettings(const std::string& text) {
        fs::create_directories(settingsFile.parent_path());
        std::ofstream(settingsFile, std::ios::binary) << text;
    }
    void watch(support::UserDefaults& settings, SongMemoryStore* songMemory = nullptr) {
        model.setSources(
            [&settings] { return std::optional(storedFileStateOf(settings)); },
            [songMemory] { return songMemory ? std::optional(storedFileStateOf(*songMemory)) : std::nullopt; }, {});
    }
    bool detailsMention(const fs::path& path) const {
        return model.details().join("\n").contains(QString::fromStdString(path.string()));
    }

    testing::TemporaryFolder folder;
    fs::path settingsFile = folder.path() / "Zephra" / "defaults.json";
    StorageBannerModel model;
};

TEST_F(StorageBannerModelTest, SaysNothingWhileEveryFileIsReadAndSaved) {
    writeSettings(R"({"a": {"type": "bool", "value": true}})");
    support::UserDefaults settings(settingsFile);
    SongMemoryStore songMemory(folder.path(), 10);
    songMemory.count();
    watch(settings, &songMemory);
    settings.set("b", std::int64_t{2});
    model.refresh();
    EXPECT_FALSE(model.shouldShow());
    EXPECT_TRUE(model.details().isEmpty());
}

// A file that exists but cannot be read is left alone, so every change of the session is lost: the
// banner warns, names the file, and stays.
TEST_F(StorageBannerModelTest, AnUnreadableFileWarnsThatChangesAreNotKept) {
    fs::create_directories(settingsFile);  // a folder where the file should be
    support::UserDefaults settings(settingsFile);
    fs::create_directories(folder.path() / SongMemoryStore::fileName);
    SongMemoryStore songMemory(folder.path(), 10);
    watch(settings, &songMemory);
    ASSERT_TRUE(model.shouldShow());
    EXPECT_TRUE(model.changesLost());
    EXPECT_EQ(model.title(), QStringLiteral("Changes are not being saved"));
    EXPECT_EQ(model.details().size(), 1);
    EXPECT_TRUE(detailsMention(settingsFile));

    songMemory.count();  // the song memory is read on first use
    model.refresh();
    EXPECT_EQ(model.details().size(), 2);
    EXPECT_TRUE(detailsMention(songMemory.fileLocation()));
    model.dismiss();
    EXPECT_TRUE(model.shouldShow());
}

TEST_F(StorageBannerModelTest, AFailedSaveWarnsUntilASaveSucceeds) {
    support::UserDefaults settings(settingsFile);
    watch(settings);
    {
        testing::FileSizeLimit full(16);
        settings.set("name", std::string(64, 'x'));
    }
    model.refresh();
    ASSERT_TRUE(model.shouldShow());
    EXPECT_TRUE(model.changesLost());
    EXPECT_TRUE(detailsMention(settingsFile));

    ASSERT_TRUE(settings.flush());
    int changes = 0;
    QObject::connect(&model, &StorageBannerModel::changed, [&changes] { ++changes; });
    model.refresh();
    EXPECT_FALSE(model.shouldShow());
    model.refresh();
    EXPECT_EQ(changes, 1);
}

// A damaged file loses only its damaged values; the banner says where the original was kept and can
// be dismissed until something else goes wrong.
TEST_F(StorageBannerModelTest, ADamagedFileNamesItsKeptCopyAndCanBeDismissed) {
    writeSettings("{\"a\": {\"type\": \"bool\", \"value\": true}, \"b\": {\"type\": \"string\", \"value\": \"\xFF\"}}");
    support::UserDefaults settings(settingsFile);
    ASSERT_TRUE(settings.damagedCopy());
    EXPECT_EQ(settings.get<bool>("a"), true);
    SongMemoryStore songMemory(folder.path(), 10);
    watch(settings, &songMemory);
    ASSERT_TRUE(model.shouldShow());
    EXPECT_FALSE(model.changesLost());
    EXPECT_EQ(model.title(), QStringLiteral("Some saved data could not be read"));
    EXPECT_TRUE(detailsMention(*settings.damagedCopy()));

    model.dismiss();
    EXPECT_FALSE(model.shouldShow());
    model.refresh();
    EXPECT_FALSE(model.shouldShow());

    std::ofstream(songMemory.fileLocation()) << "{\"k\": 1";
    songMemory.count();
    model.refresh();
    EXPECT_TRUE(model.shouldShow());
    ASSERT_TRUE(songMemory.damagedCopy());
    EXPECT_TRUE(detailsMention(*songMemory.damagedCopy()));
}

// An analytics queue client over `file` that never uploads.
class QueueClient {
public:
    explicit QueueClient(const fs::path& file)
        : client_(QUrl(), {network_, NetworkAddressPolicy::httpsOnly(), settings_, credentials_, timer_, file}, false) {
    }

    AnalyticsClient& operator*() { return client_; }
    AnalyticsClient* operator->() { return &client_; }
    void enqueueOne() {
        client_.enqueue({RetentionEvent::make(RetentionEventKind::featureUsed, DistributionChannel::direct,
                                              RetentionExperimentVariant::guidedActivationA, {}, support::Date::now(),
                                              BundleInfo{}, LocalCalendar("UTC"))},
                        support::Date::now(), [] {});
    }

private:
    QNetworkAccessManager network_;
    support::UserDefaults settings_;
    testing::FakeCredentialStore credentials_;
    testing::ManualRetryTimer timer_;
    AnalyticsClient client_;
};

// The analytics queue is shown like the other stores: a file that cannot be read is left alone and
// what is queued now lives only in memory, a failed save loses it at quit, a damaged file names its
// kept copy; once the file can be written again, the warning goes.
TEST_F(StorageBannerModelTest, TheAnalyticsQueuesFileFailuresAreShownUntilItCanBeWrittenAgain) {
    struct Row {
        const char* label;
        std::function<void(const fs::path&)> arrange;
        bool saveFails;
        bool lost;
    };
    const Row rows[] = {
        {"a folder in its place", [](const fs::path& file) { fs::create_directories(file); }, false, true},
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, false, true},
        {"beyond the read limit",
         [](const fs::path& file) {
             std::ofstream(file) << "[]";
             fs::resize_file(file, support::AtomicFile::defaultReadLimit + 1);
         },
         false, true},
        {"a save that fails", [](const fs::path&) {}, true, true},
        {"damaged", [](const fs::path& file) { std::ofstream(file) << "[{\"id\": 7}]"; }, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        testing::TemporaryFolder rowFolder;
        const fs::path queueFile = rowFolder.path() / AnalyticsClient::queueFileName;
        row.arrange(queueFile);
        QueueClient client(queueFile);
        StorageBannerModel banner;
        banner.setSources({}, {}, [&client] { return std::optional(client->queueFileState()); });
        {
            std::optional<testing::FileSizeLimit> full;
            if (row.saveFails) full.emplace(16);
            client.enqueueOne();
        }
        banner.refresh();
        ASSERT_TRUE(banner.shouldShow());
        EXPECT_EQ(banner.changesLost(), row.lost);
        const auto damagedCopy = client->queueFileState().damagedCopy;
        const fs::path named = row.lost ? queueFile : damagedCopy.value_or(fs::path());
        EXPECT_TRUE(banner.details().join("\n").contains(QString::fromStdString(named.string())));

        if (row.lost) fs::remove_all(queueFile);  // the user mends what stood in the way
        client.enqueueOne();
        banner.refresh();
        EXPECT_FALSE(banner.changesLost());
        EXPECT_EQ(client->queuedEventCount(), 2u) << "nothing queued meanwhile was lost";
        EXPECT_EQ(banner.shouldShow(), damagedCopy.has_value());
    }
}

// The window's banner reads the queue of the store's own engagement controller.
class StorageBannerStoreTest : public testing::RouteStoreFixture {};

TEST_F(StorageBannerStoreTest, TheStoresAnalyticsQueueFailureReachesTheBanner) {
    testing::TemporaryFolder queueFolder;
    const fs::path queueFile = queueFolder.path() / AnalyticsClient::queueFileName;
    fs::create_directories(queueFile);
    QueueClient client(queueFile);
    RouteStoreEnvironment env = environment();
    env.makeRetention = [this, &client](support::UserDefaults& settings, QObject* parent) -> RetentionController& {
        return *new RetentionController(
            RetentionController::Services{settings, DistributionChannel::appStore, BundleInfo{}, *client, notifications,
                                          [this] { return now; }, LocalCalendar("UTC"), [] { return false; }},
            now, parent);
    };
    RouteStore store(std::move(env), false);
    StorageBannerModel banner;
    banner.setStore(&store);
    EXPECT_FALSE(banner.shouldShow());

    client->queuedEventCount();
    banner.refresh();
    ASSERT_TRUE(banner.shouldShow());
    EXPECT_TRUE(banner.changesLost());
    EXPECT_TRUE(banner.details().join("\n").contains(QString::fromStdString(queueFile.string())));
}

// A route, a preset and a layout that cannot be read cost only themselves; the banner says so for
// each, names the lost route, and names the settings entry that keeps what was stored.
TEST_F(StorageBannerStoreTest, RecordsLeftOutAtStartAreNamedWithTheEntryThatKeepsThem) {
    using Bytes = support::UserDefaults::Bytes;
    const auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    AppRoute music(support::Uuid::random(), "org.example.Music", "Music", std::nullopt, std::nullopt);
    AppRoute podcasts(support::Uuid::random(), "org.example.Podcasts", "Podcasts", std::nullopt, std::nullopt);
    std::string damaged = podcasts.toJson().dump();
    const std::string gain = "\"gainDb\":0.0";
    ASSERT_NE(damaged.find(gain), std::string::npos);
    damaged.replace(damaged.find(gain), gain.size(), "\"gainDb\":1e400");
    defaults.set(settings::routesState.key, bytes("{\"routes\":[" + music.toJson().dump() + "," + damaged + "]}"));
    StorageBannerModel banner;
    {
        RouteStore store(environment(), false);
        banner.setStore(&store);
        ASSERT_TRUE(banner.shouldShow());
        EXPECT_FALSE(banner.changesLost());
        ASSERT_EQ(banner.details().size(), 1);
        EXPECT_EQ(banner.details().front(),
                  "Some routes could not be read and were left out: Podcasts. What was stored is kept in the settings "
                  "as Sorvane.routesState.v1.unreadable.");
        EXPECT_EQ(store.routes().size(), 1u);
    }
    defaults.remove(std::string(settings::routesState.key) + ".unreadable");
    defaults.set(settings::savedPresets.key, bytes("[{\"id\":1}]"));
    defaults.set(settings::savedLayouts.key, bytes("[{\"name\":1e400}]"));
    defaults.set(settings::routesState.key, bytes("{\"routes\":[{\"id\":\"x\"}]}"));
    // A place whose latitude is not a number is left out and named.
    SavedPlace home;
    home.id = support::Uuid::random();
    home.name = "Home";
    std::string place = home.toJson().dump();
    place.insert(place.find("\"latitude\":") + 11, "\"north\",\"x\":");
    defaults.set(settings::savedPlaces.key, bytes("[" + place + "]"));
    RouteStore store(environment(), false);
    banner.setStore(&store);
    EXPECT_EQ(
        banner.details(),
        (QStringList{"Some routes could not be read and were left out. What was stored is kept in the settings as "
                     "Sorvane.routesState.v1.unreadable.",
                     "Some presets could not be read and were left out. What was stored is kept in the settings "
                     "as Sorvane.savedPresets.v1.unreadable.",
                     "Some layouts could not be read and were left out. What was stored is kept in the settings "
                     "as Sorvane.savedLayouts.v1.unreadable.",
                     "Some places could not be read and were left out: Home. What was stored is kept in the settings "
                     "as Zephra.savedPlaces.v1.unreadable."}));
    banner.dismiss();
    EXPECT_FALSE(banner.shouldShow());
    banner.setStore(nullptr);
}

}  // namespace
}  // namespace sorvane
