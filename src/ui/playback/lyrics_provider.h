// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the lyrics of one audio file for the player deck, trying in order: the sidecar ".lrc" file,
// the file's lyrics tags, the downloaded-lyrics cache, and last the online service, which is asked
// only where enabled and only after the user said yes. Downloaded text is cached for next time.
#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "core/lyrics/lyric_line.h"
#include "core/lyrics/lyrics_cache.h"
#include "core/lyrics/remote_lyrics_consent.h"
#include "core/support/executors.h"
#include "core/support/lifetime_token.h"
#include "core/updates/distribution_channel.h"

namespace sorvane {

class LyricsServiceClient;
struct TrackQuery;
namespace support {
class UserDefaults;
}

class LyricsProvider final : public QObject {
    Q_OBJECT
public:
    using Executor = std::function<void(std::function<void()>)>;
    using Completion = std::function<void(std::vector<LyricLine>)>;

    struct Options {
        std::optional<std::filesystem::path> cacheFolder = LyricsCache::defaultFolder();
        // The online step exists in this build (the direct distribution).
        bool remoteFetchEnabled = true;
        // Runs the file, tag and cache work; the thread pool by default.
        Executor background;
        // A queued call onto the main thread by default.
        support::MainExecutor main;
    };
    // The defaults, with the online step only in the direct distribution.
    static Options optionsFor(DistributionChannel channel);

    // `client` may be null: the online step then finds nothing.
    LyricsProvider(support::UserDefaults& defaults, LyricsServiceClient* client, Options options,
                   QObject* parent = nullptr);
    ~LyricsProvider() override;

    // Calls `done` once on the main thread with the lines of the first source that has any, or an
    // empty list. Never fails.
    void loadLyrics(const std::filesystem::path& file, std::optional<double> duration, Completion done);

signals:
    // A look-up would go online but the user was never asked (or the stored answer is unreadable).
    void firstRemoteSyncNeeded();

private:
    void continueOnline(const std::filesystem::path& file, const TrackQuery& query, Completion done);
    void storeAndRead(const std::filesystem::path& file, std::string text, Completion done);
    std::function<void()> onMainIfAlive(std::function<void()> work) const;

    RemoteLyricsConsent consent_;
    LyricsServiceClient* client_;
    LyricsCache cache_;
    bool remoteFetchEnabled_;
    Executor background_;
    support::MainExecutor main_;
    // Late results of work that outlives the provider are dropped.
    support::LifetimeToken<LyricsProvider> lifetime_{*this};
};

}  // namespace sorvane
