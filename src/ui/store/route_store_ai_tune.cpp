// AI Tune on the store's routes: the controls, the AI step, the rule engine's input for a route and
// the on-device model's polish.
#include "core/models/genre_preset.h"
#include "core/profiles/route_correction_profile.h"
#include "core/recommendation/recommendation_rule_engine.h"
#include "core/store/ai_input_sources.h"
#include "core/store/ai_status_line.h"
#include "core/store/ai_tweak.h"
#include "core/store/route_taste.h"
#include "ui/engagement/retention_controller.h"
#include "ui/store/route_store.h"

namespace sorvane {

namespace {

constexpr double defaultAnalysisSampleRate = 48000;

QString fitSongCount(std::int64_t songs) {
    return songs == 1 ? RouteStore::tr("1 song") : RouteStore::tr("%1 songs").arg(songs);
}

}  // namespace

// --- Controls ------------------------------------------------------------------------------------

void RouteStore::setAITuneScope(std::optional<RecommendationScope> scope, const support::Uuid& routeID) {
    if (!mutateRoute(routeID, [&](AppRoute& record) { record.aiTuneScope = scope; })) return;
    aiTune_.dropLastAppliedGains(routeID);
    if (scope) {
        retention_.recordFeature(RetentionFeature::aiTune);
        if (isLive(routeID)) ensureAnalyzer(routeID).start(analysisSampleRate(*route(routeID)));
        applyAIRecommendationsIfNeeded(routeID, true);
        return;
    }
    finalizeSongMemory(routeID);
    if (auto stopped = prominenceAnalyzers_.extract(routeID)) stopped.mapped()->stop();
    clearRefinement(routeID);
}

void RouteStore::setAIGenrePreference(std::optional<GenrePreset> genre, const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record || record->aiGenrePreference == genre) return;
    mutateRoute(routeID, [&](AppRoute& stored) { stored.aiGenrePreference = genre; });
    clearRefinement(routeID);
    scheduleStatePersist();
    if (record->aiTuneScope) applyAIRecommendationsIfNeeded(routeID, true);
}

void RouteStore::setAITweak(double requestedGainDb, std::int64_t bandID, const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record || !record->aiTuneScope) return;
    const auto tweak = AITweak::make(*record, requestedGainDb, bandID, aiRecommendations(routeID));
    if (!tweak) return;
    mutateRoute(routeID, [&](AppRoute& stored) {
        if (tweak->band < stored.aiTuneTweaksDb.size()) stored.aiTuneTweaksDb[tweak->band] = tweak->tweakDb;
    });
    requestBandGain(tweak->gainDb, tweak->bandID, routeID, false);
}

void RouteStore::setBandAILocked(bool locked, std::int64_t bandID, const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record || bandID < 0 || bandID >= static_cast<std::int64_t>(record->aiLockedBands.size())) return;
    const auto band = static_cast<std::size_t>(bandID);
    if (record->aiLockedBands[band] == locked) return;
    mutateRoute(routeID, [&](AppRoute& stored) { stored.aiLockedBands[band] = locked; });
    aiTune_.dropCachedRecommendations(routeID);
    scheduleStatePersist();
}

std::vector<BandRecommendation> RouteStore::aiRecommendations(const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record || !record->aiTuneScope) return {};
    return aiTune_.recommendations(*record, aiInput(*record));
}

std::optional<QString> RouteStore::aiStatusLine(const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record || !record->aiTuneScope) return std::nullopt;
    const AIStatusLine::Localizer localize = [](const std::string& key, const std::vector<std::string>& arguments) {
        return AIStatusLine::substitute(tr(key.c_str()).toStdString(), arguments);
    };
    const auto line = AIStatusLine::make(record->aiTuneScope, aiInput(*record), aiTune_.hasPolish(routeID), localize);
    if (!line) return std::nullopt;
    return QString::fromStdString(*line);
}

SongMemoryStatus RouteStore::songMemoryStatus(const AppRoute& record) {
    return sorvane::songMemoryStatus(record.aiTuneScope, songMemoryKey(record),
                                     [this](const std::string& key) { return songMemories().memory(key); });
}

// --- The AI step -----------------------------------------------------------------------------------

void RouteStore::runAITuneStep() {
    const std::set<support::Uuid> live = liveEngines_;
    for (const support::Uuid& id : live) {
        const auto record = route(id);
        if (record && record->aiTuneScope && isLive(id)) applyAIRecommendationsIfNeeded(id, false);
    }
    concludeLearnOnlyAnalyses();
}

void RouteStore::applyAIRecommendationsIfNeeded(const support::Uuid& routeID, bool force) {
    const auto before = route(routeID);
    if (!before || !before->aiTuneScope) return;
    if (before->kind == RouteKind::localPlayer) armDeckSongCycleIfNeeded(routeID);
    const auto record = route(routeID);
    if (!record) return;
    const auto reading = analyzerReading(routeID);
    const AITuneEngine::Step step =
        aiTune_.step(*record, aiInput(*record), reading, activeSongContexts_.contains(routeID), force);
    if (step.switchAnalyzerToTrack) {
        if (BandProminenceAnalyzer* found = analyzer(routeID)) found->setMode(BandProminenceAnalyzer::Mode::track);
    }
    if (step.beginSongMemoryTracking) beginSongMemoryTracking(routeID, *step.beginSongMemoryTracking);
    for (const BandGainRequest& gain : step.gains) requestBandGain(gain.gainDb, gain.bandID, routeID, true);
}

void RouteStore::disableAITune(const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record) return;
    AppRoute changed = *record;
    if (!aiTune_.disable(changed)) return;
    mutateRoute(routeID, [&](AppRoute& stored) { stored.aiTuneScope = changed.aiTuneScope; });
}

void RouteStore::dropAIPlaybackState(const support::Uuid& routeID) {
    aiTune_.dropPhase(routeID);
    lastPlaybackGeneration_.erase(routeID);
}

// --- The model's polish, which the engine asks for when a ramp begins -----------------------------------

void RouteStore::clearRefinement(const support::Uuid& routeID) {
    aiTune_.clearRefinement(routeID);
}

std::optional<AITuneEngine::RouteNow> RouteStore::aiRouteNow(const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record) return std::nullopt;
    return AITuneEngine::RouteNow{*record, aiInput(*record)};
}

void RouteStore::applyPolish(const AITuneEngine::PolishOutcome& outcome) {
    if (outcome.learnedFitCurveDb) recordLearnedFit(outcome.routeID, *outcome.learnedFitCurveDb);
    if (outcome.polishApplied) noteShortcutActivity(tr("AI polish applied"));
    for (const BandGainRequest& gain : outcome.gains) requestBandGain(gain.gainDb, gain.bandID, outcome.routeID, true);
}

void RouteStore::noteShortcutActivity(const QString& label) {
    if (shortcutActivityLabel_ != label) {
        shortcutActivityLabel_ = label;
        emit shortcutActivityLabelChanged();
    }
    ++shortcutPulseCount_;
    emit shortcutPulseCountChanged();
}

// --- The rule engine's input ---------------------------------------------------------------------------

RecommendationInput RouteStore::aiInput(const AppRoute& record) {
    AIInputSources sources;
    sources.scope = record.aiTuneScope;
    sources.analyzer = analyzerReading(record.id);
    if (record.aiTuneScope == RecommendationScope::song) {
        if (const auto key = songMemoryKey(record)) {
            sources.songMemory = songMemories().memory(*key);
            const auto context = activeSongContexts_.find(record.id);
            sources.songContextAligned =
                context != activeSongContexts_.end() && context->second.key == *key && context->second.timelineAligned;
        }
    }
    sources.headphone = headphoneTraits_.traits(record);
    sources.taste = tasteInput(record);
    sources.userBiasDb = bandHabit_.bias();
    if (auto warmup = learnedWarmup(record)) {
        sources.learnedWarmupCurveDb = std::move(warmup->first);
        sources.learnedWarmupProvenance = std::move(warmup->second);
    }
    if (!record.customEQBands.empty()) {
        sources.currentGainsDb.clear();
        for (const EQBandState& band : record.customEQBands) sources.currentGainsDb.push_back(band.gainDb);
    }
    sources.lockedBands = record.aiLockedBands;
    return sources.input();
}

std::optional<AnalyzerReading> RouteStore::analyzerReading(const support::Uuid& routeID) const {
    BandProminenceAnalyzer* found = analyzer(routeID);
    if (!found) return std::nullopt;
    return AnalyzerReading{found->snapshot(), found->songClockSeconds()};
}

BandProminenceAnalyzer* RouteStore::analyzer(const support::Uuid& routeID) const {
    const auto found = prominenceAnalyzers_.find(routeID);
    return found == prominenceAnalyzers_.end() ? nullptr : found->second.get();
}

ListeningTaste RouteStore::tasteInput(const AppRoute& record) const {
    return RouteTaste::forRoute(record, nowPlaying_->current(), musicObserver_->history());
}

double RouteStore::analysisSampleRate(const AppRoute& record) const {
    if (const auto engine = audioEngines_.find(record.id); engine != audioEngines_.end()) {
        if (const auto rate = engine->second->captureSampleRate()) return *rate;
    }
    const auto& track = playerModel_->currentInfo();
    if (record.kind == RouteKind::localPlayer && track) return track->sampleRate;
    return defaultAnalysisSampleRate;
}

// --- Learned genre fits ----------------------------------------------------------------------------------

void RouteStore::recordLearnedFit(const support::Uuid& routeID, const std::vector<double>& curveDb) {
    const auto record = route(routeID);
    if (!record) return;
    if (const auto key = LearnedGenreFits::fitKey(*record, tasteInput(*record).dominantPreset))
        learnedFits_.record(*key, curveDb);
}

std::optional<std::pair<std::vector<double>, std::string>> RouteStore::learnedWarmup(const AppRoute& record) const {
    const ListeningTaste taste = tasteInput(record);
    const auto key = LearnedGenreFits::fitKey(record, taste.dominantPreset);
    if (!key) return std::nullopt;
    const auto fit = learnedFits_.fit(*key);
    if (!fit) return std::nullopt;
    QString onProfile;
    if (!record.correctionBypassed) {
        if (const auto profile = correctionProfile(record))
            onProfile = tr(" on %1").arg(QString::fromStdString(profile->modelName));
    }
    const std::string_view genre = displayName(taste.dominantPreset);
    const QString provenance = tr("your %1 fit%2 (%3)")
                                   .arg(QString::fromUtf8(genre.data(), static_cast<qsizetype>(genre.size())),
                                        onProfile, fitSongCount(fit->songCount));
    return std::pair{fit->curveDb, provenance.toStdString()};
}

}  // namespace sorvane
