// SPDX-License-Identifier: GPL-3.0-or-later
// The storage banner's screenshot states: a settings file, a song memory file and an analytics queue
// that were damaged (read value by value, originals kept aside), and all unreadable (changes not kept).
#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QTemporaryDir>

#include <fstream>
#include <memory>

#include "core/recommendation/song_memory_store.h"
#include "core/support/user_defaults.h"
#include "screenshot_state.h"
#include "ui/engagement/analytics_client.h"
#include "ui/engagement/boot_clock_retry_timer.h"
#include "ui/engagement/keychain_credential_store.h"
#include "ui/shell/storage_banner_model.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;

// Real stores over damaged or unreadable files in a temporary folder, living as long as the window.
class DamagedStores final : public QObject {
public:
    // Puts the files in place first and opens the stores on them afterwards, because the stores
    // meet the damage when they read. The parent owns this object.
    DamagedStores(bool unreadable, QObject* parent) : QObject(parent) {
        const fs::path base = folder_.path().toStdString();
        const fs::path settingsFile = base / "Zephra" / "defaults.json";
        const fs::path queueFile = base / AnalyticsClient::queueFileName;
        fs::create_directories(settingsFile.parent_path());
        if (unreadable) {
            // A folder at the file's own path exists but cannot be read as a file, whatever rights
            // the user has; permission bits would not stop root.
            fs::create_directories(settingsFile);
            fs::create_directories(base / SongMemoryStore::fileName);
            fs::create_directories(queueFile);
        } else {
            // The byte FF never occurs in valid UTF-8, so the first value is damaged while the
            // second is intact and can still be read. Each stream is a temporary that closes at
            // the end of its statement, so the stores find complete files.
            std::ofstream(settingsFile, std::ios::binary)
                << "{\"Sorvane.lastWindow\": {\"type\": \"string\", \"value\": \"\xFF\"}, "
                   "\"Sorvane.minimalMotion\": {\"type\": \"bool\", \"value\": true}}";
            // 1e400 is well-formed JSON but lies beyond the largest double, about 1.8e308.
            std::ofstream(base / SongMemoryStore::fileName) << "{\"a1\": {\"profileDb\": [1e400]}}";
            std::ofstream(queueFile) << "[{\"id\": 7}]";
        }
        settings_ = std::make_unique<support::UserDefaults>(settingsFile);
        songMemory_ = std::make_unique<SongMemoryStore>(base, 10);
        // The result is dropped: the call is made so that the store has used its file before the
        // banner asks for its state.
        songMemory_->count();
        // settings_ has to be made before this, since the client is given the object it points to.
        analytics_ = std::make_unique<AnalyticsClient>(
            QUrl(),
            AnalyticsClient::Services{network_, NetworkAddressPolicy::httpsOnly(), *settings_, credentials_,
                                      retryTimer_, queueFile},
            false);
        analytics_->queuedEventCount();  // the queue is read on first use
    }

    // The model receives functions to call, not finished values. Each one captures this object,
    // which must therefore live as long as the model may ask.
    void show(StorageBannerModel& model) {
        model.setSources([this] { return std::optional(storedFileStateOf(*settings_)); },
                         [this] { return std::optional(storedFileStateOf(*songMemory_)); },
                         [this] { return std::optional(analytics_->queueFileState()); });
    }

private:
    // Declared first and so destroyed last: the stores are gone before their folder is removed.
    QTemporaryDir folder_;
    std::unique_ptr<support::UserDefaults> settings_;
    std::unique_ptr<SongMemoryStore> songMemory_;
    QNetworkAccessManager network_;
    KeychainCredentialStore credentials_{QString::fromLatin1(KeychainCredentialStore::developmentIdentifier)};
    BootClockRetryTimer retryTimer_;
    // Declared last and so destroyed first, while the settings, network, credentials and timer it
    // was given still exist.
    std::unique_ptr<AnalyticsClient> analytics_;
};

// The stores are made inside the hook because they need the loaded window as their parent.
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
                // Checks that the model really took notice of the files, so a window without the
                // banner is not saved as this state.
                if (!model->shouldShow()) {
                    error = QStringLiteral("the storage banner did not show");
                    return false;
                }
                return true;
            }};
}

}  // namespace

// The flag is what sets the two apart: false writes damaged contents, true puts folders where the
// files belong.
QList<ScreenshotState> storageScreenshotStates() {
    return {bannerState("storage-damaged.png", false), bannerState("storage-unreadable.png", true)};
}

}  // namespace sorvane
