// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback/lyrics_provider.h"

#include <QCoreApplication>

#include <memory>

#include "core/lyrics/audio_file_tags.h"
#include "core/lyrics/local_lyrics_sources.h"
#include "core/lyrics/track_query.h"
#include "ui/playback/lyrics_service_client.h"
#include "ui/system/background_work.h"

namespace sorvane {
namespace {

// Looks up lyrics in two stages. The sidecar, tag and cache work runs on the background executor,
// which gets copies and a shared result holder rather than the provider itself. The result then
// returns through the main executor, where an empty list leads to the consent checks and possibly
// the online request. Text that arrives online makes one more background trip to be cached and
// parsed. Each hop back to the provider goes through the lifetime guard, so a provider destroyed
// in between gets no call.
LyricsProvider::Executor threadPoolExecutor() {
    return [](std::function<void()> work) { background_work::start(std::move(work)); };
}

support::MainExecutor queuedMainExecutor() {
    return [](std::function<void()> work) {
        // Queued even when called from the main thread, so the work runs from the event loop and
        // not inside the caller.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
    };
}

struct LocalResult {
    std::vector<LyricLine> lines;
    TrackQuery query;
};

// Runs on the background executor. The first source to answer ends the search, and the query is
// built from the tags only after all three miss, because only the online step needs it.
LocalResult lookUpLocally(const std::filesystem::path& file, const LyricsCache& cache, std::optional<double> duration) {
    if (std::optional<std::vector<LyricLine>> sidecar = LocalLyricsSources::loadSidecar(file)) {
        return {std::move(*sidecar), {}};
    }
    const std::optional<AudioFileTags> tags = AudioFileTags::read(file);
    std::vector<LyricLine> embedded = LocalLyricsSources::loadEmbedded(tags);
    if (!embedded.empty()) return {std::move(embedded), {}};
    if (std::optional<std::vector<LyricLine>> cached = cache.load(file)) return {std::move(*cached), {}};
    return {{}, TrackQuery::fromTags(tags, file, duration)};
}

}  // namespace

LyricsProvider::Options LyricsProvider::optionsFor(DistributionChannel channel) {
    Options options;
    options.remoteFetchEnabled = channel == DistributionChannel::direct;
    return options;
}

LyricsProvider::LyricsProvider(support::UserDefaults& defaults, LyricsServiceClient* client, Options options,
                               QObject* parent)
    : QObject(parent),
      consent_(defaults),
      client_(client),
      cache_(std::move(options.cacheFolder)),
      remoteFetchEnabled_(options.remoteFetchEnabled),
      background_(options.background ? std::move(options.background) : threadPoolExecutor()),
      main_(options.main ? std::move(options.main) : queuedMainExecutor()) {}

LyricsProvider::~LyricsProvider() = default;

std::function<void()> LyricsProvider::onMainIfAlive(std::function<void()> work) const {
    // Copies the main executor into the closure, so a worker thread can call the result without
    // touching the provider's members.
    return [main = main_, guarded = lifetime_.guard([work = std::move(work)](LyricsProvider&) { work(); })] {
        main(guarded);
    };
}

void LyricsProvider::loadLyrics(const std::filesystem::path& file, std::optional<double> duration, Completion done) {
    // Shared by both stages: the worker fills it before calling finish, and the main thread reads
    // it only afterwards, so it needs no lock.
    auto result = std::make_shared<LocalResult>();
    auto finish = onMainIfAlive([this, file, result, done] {
        if (!result->lines.empty()) {
            done(std::move(result->lines));
            return;
        }
        continueOnline(file, result->query, done);
    });
    background_([file, cache = cache_, duration, result, finish] {
        *result = lookUpLocally(file, cache, duration);
        finish();
    });
}

void LyricsProvider::continueOnline(const std::filesystem::path& file, const TrackQuery& query, Completion done) {
    // A declined answer ends the look-up silently, while a missing one also raises the signal.
    // Neither waits for the user: the caller gets an empty list now and has to load again once
    // consent is given.
    if (!remoteFetchEnabled_ || consent_.declined()) {
        done({});
        return;
    }
    if (!consent_.granted()) {
        emit firstRemoteSyncNeeded();
        done({});
        return;
    }
    if (query.title.empty() || client_ == nullptr) {
        done({});
        return;
    }
    client_->fetchLyricsText(query,
                             lifetime_.guard([file, done](LyricsProvider& self, std::optional<std::string> text) {
                                 if (!text) {
                                     done({});
                                     return;
                                 }
                                 self.storeAndRead(file, std::move(*text), done);
                             }));
}

void LyricsProvider::storeAndRead(const std::filesystem::path& file, std::string text, Completion done) {
    auto lines = std::make_shared<std::vector<LyricLine>>();
    auto finish = onMainIfAlive([lines, done] { done(std::move(*lines)); });
    // Captures no provider state, so the text is still handed to the cache if the provider is gone
    // by then; only the completion is dropped.
    background_([file, cache = cache_, text = std::move(text), lines, finish] {
        // Stores the text as received, not the parsed lines; a later look-up of the same file can
        // then be answered by the cache before going online.
        cache.store(text, file);
        *lines = LocalLyricsSources::readTimedOrPlain(text);
        finish();
    });
}

}  // namespace sorvane
