// The storage banner: what it says for a settings or song-memory file that could not be read, could
// not be saved, or was damaged and copied aside, and that a loss of changes is never dismissed.
#include "ui/shell/storage_banner_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "core/recommendation/song_memory_store.h"
#include "core/support/user_defaults.h"
#include "support/file_size_limit.h"
#include "support/temporary_folder.h"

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
            [&settings] { return std::optional(StoredFileState::of(settings)); },
            [songMemory] { return songMemory ? std::optional(StoredFileState::of(*songMemory)) : std::nullopt; });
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

}  // namespace
}  // namespace sorvane
