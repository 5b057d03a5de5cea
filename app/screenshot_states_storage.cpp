// The storage banner's screenshot states: a settings file and a song memory file that were damaged
// (read value by value, originals kept aside), and both unreadable (changes not kept).
#include <QQuickItem>
#include <QTemporaryDir>

#include <fstream>
#include <memory>

#include "core/recommendation/song_memory_store.h"
#include "core/support/user_defaults.h"
#include "screenshot_state.h"
#include "ui/shell/storage_banner_model.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;

// Real stores over damaged or unreadable files in a temporary folder, living as long as the window.
class DamagedStores final : public QObject {
public:
    DamagedStores(bool unreadable, QObject* parent) : QObject(parent) {
        const fs::path base = folder_.path().toStdString();
        const fs::path settingsFile = base / "Zephra" / "defaults.json";
        fs::create_directories(settingsFile.parent_path());
        if (unreadable) {
            fs::create_directories(settingsFile);
            fs::create_directories(base / SongMemoryStore::fileName);
        } else {
            std::ofstream(settingsFile, std::ios::binary)
                << "{\"Sorvane.lastWindow\": {\"type\": \"string\", \"value\": \"\xFF\"}, "
                   "\"Sorvane.minimalMotion\": {\"type\": \"bool\", \"value\": true}}";
            std::ofstream(base / SongMemoryStore::fileName) << "{\"a1\": {\"profileDb\": [1e400]}}";
        }
        settings_ = std::make_unique<support::UserDefaults>(settingsFile);
        songMemory_ = std::make_unique<SongMemoryStore>(base, 10);
        songMemory_->count();
    }

    void show(StorageBannerModel& model) {
        model.setSources([this] { return std::optional(StoredFileState::of(*settings_)); },
                         [this] { return std::optional(StoredFileState::of(*songMemory_)); });
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<support::UserDefaults> settings_;
    std::unique_ptr<SongMemoryStore> songMemory_;
};

ScreenshotState bannerState(const char* fileName, bool unreadable) {
    return {.fileName = QString::fromLatin1(fileName),
            .routes = 2,
            .prepareWindow = [unreadable](QQuickWindow& window, QString& error) {
                auto* banner = window.findChild<QQuickItem*>(QStringLiteral("storageBanner"));
                auto* model = banner ? banner->property("model").value<StorageBannerModel*>() : nullptr;
                if (!model) {
                    error = QStringLiteral("the window has no storage banner");
                    return false;
                }
                (new DamagedStores(unreadable, &window))->show(*model);
                if (!model->shouldShow()) {
                    error = QStringLiteral("the storage banner did not show");
                    return false;
                }
                return true;
            }};
}

}  // namespace

QList<ScreenshotState> storageScreenshotStates() {
    return {bannerState("storage-damaged.png", false), bannerState("storage-unreadable.png", true)};
}

}  // namespace sorvane
