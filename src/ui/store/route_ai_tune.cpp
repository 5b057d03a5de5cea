// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/route_ai_tune.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/models/genre_preset.h"
#include "core/profiles/route_correction_profile.h"
#include "core/recommendation/now_playing_transition.h"
#include "core/recommendation/recommendation_rule_engine.h"
#include "core/store/ai_input_sources.h"
#include "core/store/ai_status_line.h"
#include "core/store/ai_tweak.h"
#include "core/store/route_taste.h"

namespace sorvane {

namespace {

// Tunes the equalizer bands of routes to what they play. An analyzer per route measures the sound,
// aiInput joins its reading with song memory, headphone, taste and locks, and the engine answers
// with band gains that are requested from the desk. A new song runs a fixed order: file the old
// song, restart the analyzer, reset the engine's settling and polish, then track the new one.
// Routes outside song scope are analysed too, so that their songs can be remembered.
constexpr double defaultAnalysisSampleRate = 48000;
// Eleven minutes of song clock, after which a learn-only analysis is filed and stopped.
constexpr double learnOnlySongSeconds = 660;

// The status line's parts, which the core names by their English text; listed here so the
// translation tools collect them under the context the line is translated in.
[[maybe_unused]] constexpr const char* statusLineTexts[] = {
    QT_TRANSLATE_NOOP("sorvane::RouteStore", "song analysis live"),
    QT_TRANSLATE_NOOP("sorvane::RouteStore", "listening to the song…"),
    QT_TRANSLATE_NOOP("sorvane::RouteStore", "your taste: %1%2"),
    QT_TRANSLATE_NOOP("sorvane::RouteStore", "no listening history yet"),
    QT_TRANSLATE_NOOP("sorvane::RouteStore", "compensating %1"),
    QT_TRANSLATE_NOOP("sorvane::RouteStore", "on-device model polish applied"),
    QT_TRANSLATE_NOOP("sorvane::RouteStore", "full ±12 dB tweak range on every band"),
};

// The texts keep the translation context they were written in, the store's.
QString fitSongCount(std::int64_t songs) {
    // The count is named before the call: lupdate misreads a template argument inside translate().
    const int count = static_cast<int>(std::clamp<std::int64_t>(songs, 0, INT_MAX));
    // The plural count is an int, so the 64-bit number is first clamped to 0..INT_MAX, where a
    // plain cast could wrap to a negative count.
    return QCoreApplication::translate("sorvane::RouteStore", "%n song(s)", nullptr, count);
}

// A deck route never matches, even with an equal bundle id, because its song comes from the player
// and not from announcements.
bool announcedBy(const AppRoute& route, const NowPlayingTrack& track) {
    return route.kind == RouteKind::appTap && route.bundleID == track.sourceBundleID;
}

}  // namespace

RouteAITune::RouteAITune(const RouteStoreEnvironment& env, LocalPlayerModel& player,
                         const NowPlayingObserver& nowPlaying, MusicAppObserver& musicObserver, Desk desk)
    : env_(env),
      player_(player),
      nowPlaying_(nowPlaying),
      musicObserver_(musicObserver),
      desk_(std::move(desk)),
      learnedFits_(env.defaults),
      engine_(
          env.refinerFetch, env.onMain, [this](const support::Uuid& id) { return aiRouteNow(id); },
          [this](const AITuneEngine::PolishOutcome& outcome) { applyPolish(outcome); }) {}

// Returns a copy, which does not follow later changes through mutateRoute. Callers that need the
// new state look the route up again.
std::optional<AppRoute> RouteAITune::route(const support::Uuid& id) const {
    const std::vector<AppRoute>& routes = desk_.routes();
    const auto found = std::find_if(routes.begin(), routes.end(), [&](const AppRoute& r) { return r.id == id; });
    if (found == routes.end()) return std::nullopt;
    return *found;
}

// --- Controls ------------------------------------------------------------------------------------

void RouteAITune::setAITuneScope(std::optional<RecommendationScope> scope, const support::Uuid& routeID) {
    // A failed mutation ends the call here, which is why the route can be dereferenced without a
    // check further down.
    if (!desk_.mutateRoute(routeID, [&](AppRoute& record) { record.aiTuneScope = scope; })) return;
    engine_.dropLastAppliedGains(routeID);
    if (scope) {
        desk_.recordFeature(RetentionFeature::aiTune);
        // Only a live route gets an analyzer here.
        if (isLive(routeID)) ensureAnalyzer(routeID).start(analysisSampleRate(*route(routeID)));
        applyAIRecommendationsIfNeeded(routeID, true);
        return;
    }
    // Must come before the analyzer is taken out and the refinement cleared: filing needs the
    // analyzer's snapshot and gives up without it.
    finalizeSongMemory(routeID);
    // Extracting first removes the map entry, so lookups no longer find the analyzer; it is
    // destroyed when this statement ends.
    if (auto stopped = prominenceAnalyzers_.extract(routeID)) stopped.mapped()->stop();
    clearRefinement(routeID);
}

void RouteAITune::setAIGenrePreference(std::optional<GenrePreset> genre, const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record || record->aiGenrePreference == genre) return;
    desk_.mutateRoute(routeID, [&](AppRoute& stored) { stored.aiGenrePreference = genre; });
    // The polish was made for the former genre, so it is dropped before the forced step below
    // computes new gains.
    clearRefinement(routeID);
    desk_.scheduleStatePersist();
    if (record->aiTuneScope) applyAIRecommendationsIfNeeded(routeID, true);
}

void RouteAITune::setAITweak(double requestedGainDb, std::int64_t bandID, const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record || !record->aiTuneScope) return;
    // The tweak is worked out against the recommendations of this moment, and none comes back when
    // it cannot be made.
    const auto tweak = AITweak::make(*record, requestedGainDb, bandID, aiRecommendations(routeID));
    if (!tweak) return;
    desk_.mutateRoute(routeID, [&](AppRoute& stored) {
        if (tweak->band < stored.aiTuneTweaksDb.size()) stored.aiTuneTweaksDb[tweak->band] = tweak->tweakDb;
    });
    // The last argument is false for this gain set by the user and true wherever the engine's
    // gains are requested.
    desk_.requestBandGain(tweak->gainDb, tweak->bandID, routeID, false);
}

void RouteAITune::setBandAILocked(bool locked, std::int64_t bandID, const support::Uuid& routeID) {
    const auto record = route(routeID);
    // The range is checked while the id is still signed: cast first, -1 would become a huge index.
    if (!record || bandID < 0 || bandID >= static_cast<std::int64_t>(record->aiLockedBands.size())) return;
    const auto band = static_cast<std::size_t>(bandID);
    if (record->aiLockedBands[band] == locked) return;
    desk_.mutateRoute(routeID, [&](AppRoute& stored) { stored.aiLockedBands[band] = locked; });
    // Cached recommendations were computed with the old locks.
    engine_.dropCachedRecommendations(routeID);
    desk_.scheduleStatePersist();
}

void RouteAITune::disableAITune(const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record) return;
    // The engine changes a copy, and of that copy only the scope is written back to the desk.
    AppRoute changed = *record;
    if (!engine_.disable(changed)) return;
    desk_.mutateRoute(routeID, [&](AppRoute& stored) { stored.aiTuneScope = changed.aiTuneScope; });
}

// --- Reads ---------------------------------------------------------------------------------------

std::vector<BandRecommendation> RouteAITune::aiRecommendations(const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record || !record->aiTuneScope) return {};
    return engine_.recommendations(*record, aiInput(*record));
}

std::optional<QString> RouteAITune::aiStatusLine(const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record || !record->aiTuneScope) return std::nullopt;
    // Translates the English key first and fills in the arguments afterwards, so the lookup sees
    // "compensating %1" and not a text with a name already in it.
    const AIStatusLine::Localizer localize = [](const std::string& key, const std::vector<std::string>& arguments) {
        return AIStatusLine::substitute(QCoreApplication::translate("sorvane::RouteStore", key.c_str()).toStdString(),
                                        arguments);
    };
    const auto line = AIStatusLine::make(record->aiTuneScope, aiInput(*record), engine_.hasPolish(routeID), localize);
    if (!line) return std::nullopt;
    return QString::fromStdString(*line);
}

SongMemoryStatus RouteAITune::songMemoryStatus(const AppRoute& record) {
    return sorvane::songMemoryStatus(record.aiTuneScope, songMemoryKey(record),
                                     [this](const std::string& key) { return songMemories().memory(key); });
}

SongMemoryStore& RouteAITune::songMemories() {
    // The store is made on first use and then kept for the life of this object.
    if (!songMemories_) {
        songMemories_ = std::make_unique<SongMemoryStore>(env_.songMemoryFolder, SongMemoryStore::defaultMaxEntries());
    }
    return *songMemories_;
}

// --- The AI step -----------------------------------------------------------------------------------

void RouteAITune::runAITuneStep() {
    // A set of its own, so the loop does not depend on the desk's while gains are requested. Each
    // id is looked up and tested again, as an earlier pass may have changed the desk.
    const std::set<support::Uuid> live = desk_.liveEngines();
    for (const support::Uuid& id : live) {
        const auto record = route(id);
        if (record && record->aiTuneScope && isLive(id)) applyAIRecommendationsIfNeeded(id, false);
    }
    concludeLearnOnlyAnalyses();
}

void RouteAITune::applyAIRecommendationsIfNeeded(const support::Uuid& routeID, bool force) {
    const auto before = route(routeID);
    if (!before || !before->aiTuneScope) return;
    // Covers a deck route whose AI Tune was switched on in the middle of a playback. Once armed,
    // the generation check makes further calls return early.
    if (before->kind == RouteKind::localPlayer) armDeckSongCycleIfNeeded(routeID);
    const auto record = route(routeID);
    if (!record) return;
    // Read after arming, which may have restarted the analyzer; an earlier reading would belong to
    // the previous song.
    const auto reading = analyzerReading(routeID);
    const AITuneEngine::Step step =
        engine_.step(*record, aiInput(*record), reading, activeSongContexts_.contains(routeID), force);
    if (step.switchAnalyzerToTrack) {
        if (BandProminenceAnalyzer* found = analyzer(routeID)) found->setMode(BandProminenceAnalyzer::Mode::track);
    }
    // The engine decides when tracking starts, and its value says whether the timeline counts as
    // aligned with the song's start.
    if (step.beginSongMemoryTracking) beginSongMemoryTracking(routeID, *step.beginSongMemoryTracking);
    for (const BandGainRequest& gain : step.gains) desk_.requestBandGain(gain.gainDb, gain.bandID, routeID, true);
}

// --- The route's life ------------------------------------------------------------------------------

BandProminenceAnalyzer& RouteAITune::ensureAnalyzer(const support::Uuid& routeID) {
    // Indexing adds a null entry for a new id, which the next line fills. The analyzer lives
    // behind a pointer, so its address holds when the map changes.
    auto& analyzer = prominenceAnalyzers_[routeID];
    if (!analyzer) analyzer = std::make_unique<BandProminenceAnalyzer>();
    return *analyzer;
}

void RouteAITune::routeStopped(const support::Uuid& routeID) {
    // Comes first because filing needs the analyzer and, in song scope, the engine's polish.
    finalizeSongMemory(routeID);
    engine_.dropPhase(routeID);
    // Without this, a deck route stopped and started again within one playback would count as
    // armed and get no new song cycle.
    lastPlaybackGeneration_.erase(routeID);
    if (auto stopped = prominenceAnalyzers_.extract(routeID)) stopped.mapped()->stop();
    learnOnlyAnalyzing_.erase(routeID);
}

void RouteAITune::forget(const support::Uuid& routeID) {
    // Nothing is filed here, unlike when a route stops: the song context is simply dropped with
    // the rest.
    prominenceAnalyzers_.erase(routeID);
    learnOnlyAnalyzing_.erase(routeID);
    engine_.forget(routeID);
    headphoneTraits_.forget(routeID);
    lastPlaybackGeneration_.erase(routeID);
    activeSongContexts_.erase(routeID);
}

// --- The model's polish, which the engine asks for when a ramp begins -----------------------------------

void RouteAITune::clearRefinement(const support::Uuid& routeID) {
    engine_.clearRefinement(routeID);
}

std::optional<AITuneEngine::RouteNow> RouteAITune::aiRouteNow(const support::Uuid& routeID) {
    // The engine passes an id and gets the route as it is now, or none if it has been removed.
    const auto record = route(routeID);
    if (!record) return std::nullopt;
    return AITuneEngine::RouteNow{*record, aiInput(*record)};
}

void RouteAITune::applyPolish(const AITuneEngine::PolishOutcome& outcome) {
    // The learned fit is recorded independently of whether the polish was applied.
    if (outcome.learnedFitCurveDb) recordLearnedFit(outcome.routeID, *outcome.learnedFitCurveDb);
    if (outcome.polishApplied)
        desk_.noteActivity(QCoreApplication::translate("sorvane::RouteStore", "AI polish applied"));
    for (const BandGainRequest& gain : outcome.gains)
        desk_.requestBandGain(gain.gainDb, gain.bandID, outcome.routeID, true);
}

// --- The rule engine's input ---------------------------------------------------------------------------

RecommendationInput RouteAITune::aiInput(const AppRoute& record) {
    AIInputSources sources;
    sources.scope = record.aiTuneScope;
    sources.analyzer = analyzerReading(record.id);
    // Song memory is looked up in song scope only; other scopes leave these sources at their
    // defaults.
    if (record.aiTuneScope == RecommendationScope::song) {
        if (const auto key = songMemoryKey(record)) {
            sources.songMemory = songMemories().memory(*key);
            const auto context = activeSongContexts_.find(record.id);
            // Aligned only if the tracked song is the one playing now and its tracking began at
            // the song's start. A context left from another song fails the key comparison.
            sources.songContextAligned =
                context != activeSongContexts_.end() && context->second.key == *key && context->second.timelineAligned;
        }
    }
    sources.headphone = headphoneTraits_.traits(record);
    sources.taste = tasteInput(record);
    sources.userBiasDb = desk_.userBandBias();
    if (auto warmup = learnedWarmup(record)) {
        sources.learnedWarmupCurveDb = std::move(warmup->first);
        sources.learnedWarmupProvenance = std::move(warmup->second);
    }
    if (!record.customEQBands.empty()) {
        // Cleared first so the route's bands replace the default gains instead of being appended
        // to them. A route without custom bands keeps the defaults.
        sources.currentGainsDb.clear();
        for (const EQBandState& band : record.customEQBands) sources.currentGainsDb.push_back(band.gainDb);
    }
    sources.lockedBands = record.aiLockedBands;
    return sources.input();
}

std::optional<AnalyzerReading> RouteAITune::analyzerReading(const support::Uuid& routeID) const {
    BandProminenceAnalyzer* found = analyzer(routeID);
    if (!found) return std::nullopt;
    // The snapshot and the song clock are taken together, so the engine judges both from one
    // moment.
    return AnalyzerReading{found->snapshot(), found->songClockSeconds()};
}

BandProminenceAnalyzer* RouteAITune::analyzer(const support::Uuid& routeID) const {
    const auto found = prominenceAnalyzers_.find(routeID);
    return found == prominenceAnalyzers_.end() ? nullptr : found->second.get();
}

ListeningTaste RouteAITune::tasteInput(const AppRoute& record) const {
    return RouteTaste::forRoute(record, nowPlaying_.current(), musicObserver_.history());
}

double RouteAITune::analysisSampleRate(const AppRoute& record) const {
    // The rate of the running capture wins, then that of the deck's track, then the default: a
    // deck track at 44100 with no capture gives 44100, an application route with no capture 48000.
    if (const auto rate = desk_.captureSampleRate(record.id)) return *rate;
    const auto& track = player_.currentInfo();
    if (record.kind == RouteKind::localPlayer && track) return track->sampleRate;
    return defaultAnalysisSampleRate;
}

// --- Learned genre fits ----------------------------------------------------------------------------------

void RouteAITune::recordLearnedFit(const support::Uuid& routeID, const std::vector<double>& curveDb) {
    const auto record = route(routeID);
    if (!record) return;
    // Filed under the route and its dominant genre at this moment; with no key for them the curve
    // is dropped.
    if (const auto key = LearnedGenreFits::fitKey(*record, tasteInput(*record).dominantPreset))
        learnedFits_.record(*key, curveDb);
}

std::optional<std::pair<std::vector<double>, std::string>> RouteAITune::learnedWarmup(const AppRoute& record) const {
    const ListeningTaste taste = tasteInput(record);
    const auto key = LearnedGenreFits::fitKey(record, taste.dominantPreset);
    if (!key) return std::nullopt;
    const auto fit = learnedFits_.fit(*key);
    if (!fit) return std::nullopt;
    // Stays empty when correction is bypassed or there is no profile. Otherwise it brings its own
    // leading space, so the text below has no gap without it.
    QString onProfile;
    if (!record.correctionBypassed) {
        if (const auto profile = correctionProfile(record))
            onProfile = QCoreApplication::translate("sorvane::RouteStore", " on %1")
                            .arg(QString::fromStdString(profile->modelName));
    }
    // A string_view need not end in a null character, so its length is passed along.
    const std::string_view genre = displayName(taste.dominantPreset);
    // Untranslated, the genre name "Jazz", the model name "Model A" and 12 songs give "your Jazz
    // fit on Model A (12 song(s))". Filling all three in one arg() call keeps a % in a name from
    // being taken for a placeholder.
    const QString provenance = QCoreApplication::translate("sorvane::RouteStore", "your %1 fit%2 (%3)")
                                   .arg(QString::fromUtf8(genre.data(), static_cast<qsizetype>(genre.size())),
                                        onProfile, fitSongCount(fit->songCount));
    return std::pair{fit->curveDb, provenance.toStdString()};
}

// --- Announcements of other players -------------------------------------------------------------

void RouteAITune::handleNowPlayingChange(const std::optional<NowPlayingTrack>& old, const NowPlayingTrack& next) {
    const NowPlayingTransition transition = classifyNowPlayingTransition(old, next);
    for (const AppRoute& record : desk_.routes()) {
        if (!announcedBy(record, next)) continue;
        // Done ahead of the early return below, because a pause also has to reach the analyzer's
        // clock.
        if (BandProminenceAnalyzer* found = analyzer(record.id)) found->setClockPaused(!next.isPlaying);
    }
    if (transition == NowPlayingTransition::continuing || transition == NowPlayingTransition::notPlaying) return;
    // Recorded before the cycles below, which read the listening history through tasteInput.
    if (transition == NowPlayingTransition::newSong && next.genre && !next.genre->empty())
        musicObserver_.recordExternal(*next.genre, next.artist);

    // The ids are gathered first because a cycle requests gains from the desk, which could change
    // the list being walked.
    std::vector<support::Uuid> announcing;
    for (const AppRoute& record : desk_.routes()) {
        if (announcedBy(record, next)) announcing.push_back(record.id);
    }
    for (const support::Uuid& id : announcing) {
        const auto record = route(id);
        // Song-scope routes restart their tuning here, and the second loop lets the others learn
        // the song.
        if (record && record->aiTuneScope == RecommendationScope::song && isLive(id)) beginNewSongCycle(id);
    }
    for (const support::Uuid& id : announcing) {
        const auto record = route(id);
        if (record && record->aiTuneScope != RecommendationScope::song && isLive(id))
            startLearnOnlyAnalysis(id, std::nullopt);
    }
}

void RouteAITune::beginNewSongCycle(const support::Uuid& routeID) {
    // The old song is filed under the key kept in its context, so it does not matter that the new
    // one is already announced. Done later, the reset would have wiped its snapshot and the polish
    // would be gone.
    finalizeSongMemory(routeID);
    if (BandProminenceAnalyzer* found = analyzer(routeID)) found->reset();
    engine_.restartSettling(routeID);
    clearRefinement(routeID);
    beginSongMemoryTracking(routeID, true);
    // Not forced, so the engine decides by its own state whether this step yields gains.
    applyAIRecommendationsIfNeeded(routeID, false);
}

// --- The player deck -----------------------------------------------------------------------------

void RouteAITune::handlePlaybackStarted() {
    std::vector<support::Uuid> players;
    for (const AppRoute& record : desk_.routes()) {
        if (record.kind == RouteKind::localPlayer && isLive(record.id)) players.push_back(record.id);
    }
    for (const support::Uuid& id : players) {
        // Returns at once for a route without a scope, which then goes on to learn-only analysis.
        armDeckSongCycleIfNeeded(id);
        const auto record = route(id);
        // Arming already took care of song-scope routes; starting a learn-only analysis is for the
        // rest.
        if (!record || record->aiTuneScope == RecommendationScope::song) continue;
        const auto& track = player_.currentInfo();
        startLearnOnlyAnalysis(id, track ? std::optional<double>(track->sampleRate) : std::nullopt);
    }
}

// Starts the song cycle of the deck once per playback.
void RouteAITune::armDeckSongCycleIfNeeded(const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record || !record->aiTuneScope) return;
    const auto track = player_.currentInfo();
    if (!track) return;
    const int generation = player_.playbackGeneration();
    // Armed at generation 3, the route returns here on every step of that playback; generation 4
    // files the old song and starts over.
    if (const auto armed = lastPlaybackGeneration_.find(routeID);
        armed != lastPlaybackGeneration_.end() && armed->second == generation)
        return;
    lastPlaybackGeneration_[routeID] = generation;
    finalizeSongMemory(routeID);
    // Restarts an existing analyzer at the new track's rate, but does not make one.
    if (BandProminenceAnalyzer* found = analyzer(routeID)) found->start(track->sampleRate);
    engine_.restartSettling(routeID);
    clearRefinement(routeID);
    beginSongMemoryTracking(routeID, true);
}

// --- Learning a song without AI Tune ---------------------------------------------------------------

void RouteAITune::startLearnOnlyAnalysis(const support::Uuid& routeID, std::optional<double> sampleRate) {
    // Files the previous song even if the checks below then end the call, and does so before
    // start() touches the analyzer.
    finalizeSongMemory(routeID);
    const auto record = route(routeID);
    // Without a song key there would be nothing to file the result under.
    if (!record || record->aiTuneScope == RecommendationScope::song || !isLive(routeID) || !songMemoryKey(*record))
        return;
    BandProminenceAnalyzer& learning = ensureAnalyzer(routeID);
    // A rate passed in wins over the capture's, and the default stands in when neither is known.
    if (!sampleRate) sampleRate = desk_.captureSampleRate(routeID);
    learning.start(sampleRate.value_or(defaultAnalysisSampleRate));
    learnOnlyAnalyzing_.insert(routeID);
    beginSongMemoryTracking(routeID, true);
}

void RouteAITune::concludeLearnOnlyAnalyses() {
    // A copy, because the loop erases from the member.
    const std::set<support::Uuid> learning = learnOnlyAnalyzing_;
    for (const support::Uuid& id : learning) {
        const auto record = route(id);
        BandProminenceAnalyzer* found = analyzer(id);
        // Such a route merely leaves the set. Its analyzer is left as it is, since in song scope
        // the tuning goes on using it.
        if (!record || !isLive(id) || !found || record->aiTuneScope == RecommendationScope::song) {
            learnOnlyAnalyzing_.erase(id);
            continue;
        }
        if (found->songClockSeconds() < learnOnlySongSeconds) continue;
        // The song is filed from the analyzer before it is stopped. A song that ends sooner is
        // filed when the next one starts or the route stops.
        finalizeSongMemory(id);
        found->stop();
        learnOnlyAnalyzing_.erase(id);
    }
}

// --- Song memory -----------------------------------------------------------------------------------

std::optional<std::string> RouteAITune::songMemoryKey(const AppRoute& record) const {
    if (record.kind == RouteKind::localPlayer) {
        const auto& track = player_.currentInfo();
        if (!track) return std::nullopt;
        // The file name without its extension takes the place the artist has for announced songs,
        // so "intro.flac" contributes "intro".
        return SongMemoryStore::key(track->title, track->url.stem().string());
    }
    const auto& playing = nowPlaying_.current();
    // A paused song, or one announced by another application, gives no key, so nothing new is
    // tracked for this route.
    if (!playing || playing->sourceBundleID != record.bundleID || !playing->isPlaying) return std::nullopt;
    if (playing->artist) return SongMemoryStore::key(playing->title, *playing->artist);
    return SongMemoryStore::key(playing->title, std::nullopt);
}

void RouteAITune::beginSongMemoryTracking(const support::Uuid& routeID, bool songAligned) {
    const auto record = route(routeID);
    const auto key = record ? songMemoryKey(*record) : std::nullopt;
    if (!key) {
        // The old context goes too, or a later filing would credit this sound to the previous
        // song.
        activeSongContexts_.erase(routeID);
        return;
    }
    std::optional<double> expected;
    if (record->kind == RouteKind::localPlayer) {
        const auto& track = player_.currentInfo();
        // A duration of zero or less counts as unknown.
        if (track && track->durationSeconds > 0) expected = track->durationSeconds;
    } else if (const auto& playing = nowPlaying_.current()) {
        expected = playing->durationSeconds;
    }
    // Key and genre are fixed now because the song is usually filed when the next one is already
    // playing.
    activeSongContexts_[routeID] = ActiveSongContext{*key, tasteInput(*record).dominantGenre, songAligned, expected};
    // The timeline is recorded only when tracking began with the song, since its positions would
    // otherwise not match the song's.
    if (BandProminenceAnalyzer* found = analyzer(routeID); found && songAligned) found->setTimelineRecording(true);
}

// Files what was learned of the song the route played; a song whose analysis never became
// confident is forgotten.
void RouteAITune::finalizeSongMemory(const support::Uuid& routeID) {
    // Taking the context out makes filing a one-time act: a second call finds none and returns, so
    // each cycle can start with this call. The context is gone even when nothing gets filed.
    const auto context = activeSongContexts_.extract(routeID);
    const auto record = route(routeID);
    BandProminenceAnalyzer* found = analyzer(routeID);
    if (context.empty() || !record || !found) return;
    const ProminenceSnapshot snapshot = found->snapshot();
    if (!snapshot.isConfident) return;
    const ActiveSongContext& song = context.mapped();

    RecommendationInput input = aiInput(*record);
    // Puts the snapshot checked above into the input, so the curve and the prominence filed with
    // it rest on the same measurement.
    input.prominenceDb = snapshot.prominenceDb;
    input.prominenceConfident = true;
    // The current taste may already reflect the next song, so the genre noted when tracking began
    // is used. A genre the user chose for the route takes precedence.
    if (!record->aiGenrePreference && song.genre) {
        input.taste = ListeningTaste::currentSong(*song.genre, input.taste.dominantArtist);
    }
    // Computed in song scope whatever the route's own scope is, so learn-only routes yield the
    // same kind of curve.
    const auto recommendations = RecommendationRuleEngine::recommend(input, RecommendationScope::song);
    const auto polish = record->aiTuneScope == RecommendationScope::song ? engine_.polish(routeID) : std::nullopt;
    std::vector<double> curve;
    for (std::size_t band = 0; band < recommendations.size(); ++band) {
        // A recommended 2.0 dB with a delta of 0.5 is filed as 2.5; a missing or non-finite delta
        // leaves it at 2.0.
        const double delta =
            polish && band < polish->deltas.size() && std::isfinite(polish->deltas[band]) ? polish->deltas[band] : 0.0;
        curve.push_back(recommendations[band].gainDb + delta);
    }
    auto timeline = found->timelineSnapshot();
    // An empty timeline is passed as none, so the store can tell it from a recorded one.
    const std::optional<SongMemoryStore::PlayTimeline> recorded =
        timeline.empty() ? std::nullopt : std::optional(std::move(timeline));
    songMemories().record(song.key, snapshot.prominenceDb, curve, recorded, song.genre, song.expectedDurationSeconds,
                          env_.now());
}

}  // namespace sorvane
