// What the store does when a song starts, pauses or starts again, in another player or on the deck,
// and the song memory it keeps of each song a route plays.
#include <cmath>

#include "core/recommendation/now_playing_transition.h"
#include "core/recommendation/recommendation_rule_engine.h"
#include "ui/store/route_store.h"

namespace sorvane {

namespace {

constexpr double learnOnlySongSeconds = 660;
constexpr double defaultAnalysisSampleRate = 48000;

bool announcedBy(const AppRoute& route, const NowPlayingTrack& track) {
    return route.kind == RouteKind::appTap && route.bundleID == track.sourceBundleID;
}

}  // namespace

// --- Announcements of other players -------------------------------------------------------------

void RouteStore::handleNowPlayingChange(const std::optional<NowPlayingTrack>& old, const NowPlayingTrack& next) {
    const NowPlayingTransition transition = classifyNowPlayingTransition(old, next);
    updateBroadcastPaused(next);
    for (const AppRoute& record : routes_) {
        if (!announcedBy(record, next)) continue;
        if (BandProminenceAnalyzer* found = analyzer(record.id)) found->setClockPaused(!next.isPlaying);
    }
    if (transition == NowPlayingTransition::continuing || transition == NowPlayingTransition::notPlaying) return;
    if (transition == NowPlayingTransition::newSong && next.genre && !next.genre->empty())
        musicObserver_->recordExternal(*next.genre, next.artist);

    std::vector<support::Uuid> announcing;
    for (const AppRoute& record : routes_) {
        if (announcedBy(record, next)) announcing.push_back(record.id);
    }
    for (const support::Uuid& id : announcing) {
        const auto record = route(id);
        if (record && record->aiTuneScope == RecommendationScope::song && isLive(id)) beginNewSongCycle(id);
    }
    for (const support::Uuid& id : announcing) {
        const auto record = route(id);
        if (record && record->aiTuneScope != RecommendationScope::song && isLive(id))
            startLearnOnlyAnalysis(id, std::nullopt);
    }
}

// An application that says it is paused counts as silent for automatic activation.
void RouteStore::updateBroadcastPaused(const NowPlayingTrack& next) {
    const bool changed = next.isPlaying ? broadcastPausedBundles_.erase(next.sourceBundleID) != 0
                                        : broadcastPausedBundles_.insert(next.sourceBundleID).second;
    if (changed) reconcileAutoRoutes();
}

void RouteStore::beginNewSongCycle(const support::Uuid& routeID) {
    finalizeSongMemory(routeID);
    if (BandProminenceAnalyzer* found = analyzer(routeID)) found->reset();
    aiTune_.restartSettling(routeID);
    clearRefinement(routeID);
    beginSongMemoryTracking(routeID, true);
    applyAIRecommendationsIfNeeded(routeID, false);
}

// --- The player deck -----------------------------------------------------------------------------

void RouteStore::handlePlaybackStarted() {
    std::vector<support::Uuid> players;
    for (const AppRoute& record : routes_) {
        if (record.kind == RouteKind::localPlayer && isLive(record.id)) players.push_back(record.id);
    }
    for (const support::Uuid& id : players) {
        armDeckSongCycleIfNeeded(id);
        const auto record = route(id);
        if (!record || record->aiTuneScope == RecommendationScope::song) continue;
        const auto& track = playerModel_->currentInfo();
        startLearnOnlyAnalysis(id, track ? std::optional<double>(track->sampleRate) : std::nullopt);
    }
}

// Starts the song cycle of the deck once per playback.
void RouteStore::armDeckSongCycleIfNeeded(const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record || !record->aiTuneScope) return;
    const auto track = playerModel_->currentInfo();
    if (!track) return;
    const int generation = playerModel_->playbackGeneration();
    if (const auto armed = lastPlaybackGeneration_.find(routeID);
        armed != lastPlaybackGeneration_.end() && armed->second == generation)
        return;
    lastPlaybackGeneration_[routeID] = generation;
    finalizeSongMemory(routeID);
    if (BandProminenceAnalyzer* found = analyzer(routeID)) found->start(track->sampleRate);
    aiTune_.restartSettling(routeID);
    clearRefinement(routeID);
    beginSongMemoryTracking(routeID, true);
}

// --- Learning a song without AI Tune ---------------------------------------------------------------

void RouteStore::startLearnOnlyAnalysis(const support::Uuid& routeID, std::optional<double> sampleRate) {
    finalizeSongMemory(routeID);
    const auto record = route(routeID);
    if (!record || record->aiTuneScope == RecommendationScope::song || !isLive(routeID) || !songMemoryKey(*record))
        return;
    BandProminenceAnalyzer& learning = ensureAnalyzer(routeID);
    if (!sampleRate) {
        const auto engine = audioEngines_.find(routeID);
        if (engine != audioEngines_.end()) sampleRate = engine->second->captureSampleRate();
    }
    learning.start(sampleRate.value_or(defaultAnalysisSampleRate));
    learnOnlyAnalyzing_.insert(routeID);
    beginSongMemoryTracking(routeID, true);
}

void RouteStore::concludeLearnOnlyAnalyses() {
    const std::set<support::Uuid> learning = learnOnlyAnalyzing_;
    for (const support::Uuid& id : learning) {
        const auto record = route(id);
        BandProminenceAnalyzer* found = analyzer(id);
        if (!record || !isLive(id) || !found || record->aiTuneScope == RecommendationScope::song) {
            learnOnlyAnalyzing_.erase(id);
            continue;
        }
        if (found->songClockSeconds() < learnOnlySongSeconds) continue;
        finalizeSongMemory(id);
        found->stop();
        learnOnlyAnalyzing_.erase(id);
    }
}

// --- Song memory -----------------------------------------------------------------------------------

std::optional<std::string> RouteStore::songMemoryKey(const AppRoute& record) const {
    if (record.kind == RouteKind::localPlayer) {
        const auto& track = playerModel_->currentInfo();
        if (!track) return std::nullopt;
        return SongMemoryStore::key(track->title, track->url.stem().string());
    }
    const auto& playing = nowPlaying_->current();
    if (!playing || playing->sourceBundleID != record.bundleID || !playing->isPlaying) return std::nullopt;
    if (playing->artist) return SongMemoryStore::key(playing->title, *playing->artist);
    return SongMemoryStore::key(playing->title, std::nullopt);
}

void RouteStore::beginSongMemoryTracking(const support::Uuid& routeID, bool songAligned) {
    const auto record = route(routeID);
    const auto key = record ? songMemoryKey(*record) : std::nullopt;
    if (!key) {
        activeSongContexts_.erase(routeID);
        return;
    }
    std::optional<double> expected;
    if (record->kind == RouteKind::localPlayer) {
        const auto& track = playerModel_->currentInfo();
        if (track && track->durationSeconds > 0) expected = track->durationSeconds;
    } else if (const auto& playing = nowPlaying_->current()) {
        expected = playing->durationSeconds;
    }
    activeSongContexts_[routeID] = ActiveSongContext{*key, tasteInput(*record).dominantGenre, songAligned, expected};
    if (BandProminenceAnalyzer* found = analyzer(routeID); found && songAligned) found->setTimelineRecording(true);
}

// Files what was learned of the song the route played; a song whose analysis never became
// confident is forgotten.
void RouteStore::finalizeSongMemory(const support::Uuid& routeID) {
    const auto context = activeSongContexts_.extract(routeID);
    const auto record = route(routeID);
    BandProminenceAnalyzer* found = analyzer(routeID);
    if (context.empty() || !record || !found) return;
    const ProminenceSnapshot snapshot = found->snapshot();
    if (!snapshot.isConfident) return;
    const ActiveSongContext& song = context.mapped();

    RecommendationInput input = aiInput(*record);
    input.prominenceDb = snapshot.prominenceDb;
    input.prominenceConfident = true;
    if (!record->aiGenrePreference && song.genre) {
        input.taste = ListeningTaste::currentSong(*song.genre, input.taste.dominantArtist);
    }
    const auto recommendations = RecommendationRuleEngine::recommend(input, RecommendationScope::song);
    const auto polish = record->aiTuneScope == RecommendationScope::song ? aiTune_.polish(routeID) : std::nullopt;
    std::vector<double> curve;
    for (std::size_t band = 0; band < recommendations.size(); ++band) {
        const double delta =
            polish && band < polish->deltas.size() && std::isfinite(polish->deltas[band]) ? polish->deltas[band] : 0.0;
        curve.push_back(recommendations[band].gainDb + delta);
    }
    auto timeline = found->timelineSnapshot();
    const std::optional<SongMemoryStore::PlayTimeline> recorded =
        timeline.empty() ? std::nullopt : std::optional(std::move(timeline));
    songMemories().record(song.key, snapshot.prominenceDb, curve, recorded, song.genre, song.expectedDurationSeconds,
                          env_.now());
}

}  // namespace sorvane
