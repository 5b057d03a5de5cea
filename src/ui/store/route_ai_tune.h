// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// AI Tune on the store's routes, owned by the route store: its controls, the step the meter tick
// runs, the rule engine's input for a route, the on-device model's polish and the learned genre
// fits; each route's prominence analyser; and the song memory, with the song cycles that the
// announcements of other players and the player deck start.
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/engagement/retention_enumerations.h"
#include "core/models/app_route.h"
#include "core/recommendation/band_prominence_analyzer.h"
#include "core/recommendation/listening_taste.h"
#include "core/recommendation/song_memory_store.h"
#include "core/store/ai_tune_engine.h"
#include "core/store/headphone_traits_cache.h"
#include "core/store/learned_genre_fits.h"
#include "core/store/song_memory_status.h"
#include "core/support/uuid.h"
#include "ui/analysis/music_app_observer.h"
#include "ui/analysis/now_playing_observer.h"
#include "ui/playback/local_player_model.h"
#include "ui/store/route_store_environment.h"

namespace sorvane {

class RouteAITune final {
public:
    // The song whose memory a route is recording.
    struct ActiveSongContext {
        std::string key;
        std::optional<std::string> genre;
        bool timelineAligned = false;
        std::optional<double> expectedDurationSeconds;
    };

    // What AI Tune reads from the desk and asks of it.
    struct Desk {
        std::function<const std::vector<AppRoute>&()> routes;
        // Applies `change` to the route's record; false when there is none.
        std::function<bool(const support::Uuid& id, const std::function<void(AppRoute&)>& change)> mutateRoute;
        std::function<const std::set<support::Uuid>&()> liveEngines;
        // Sets a band's gain at once, or on a live route as a glide target.
        std::function<void(double gainDb, std::int64_t bandID, const support::Uuid& id, bool glide)> requestBandGain;
        std::function<void()> scheduleStatePersist;
        std::function<void(RetentionFeature feature)> recordFeature;
        // Marks an action beside the activity light.
        std::function<void(const QString& label)> noteActivity;
        // The capture rate of the route's running capture engine, when it has one.
        std::function<std::optional<double>(const support::Uuid& id)> captureSampleRate;
        // The user's hand-set band habit as a small per-band bias in dB.
        std::function<std::vector<double>()> userBandBias;
    };

    RouteAITune(const RouteStoreEnvironment& env, LocalPlayerModel& player, const NowPlayingObserver& nowPlaying,
                MusicAppObserver& musicObserver, Desk desk);
    RouteAITune(const RouteAITune&) = delete;
    RouteAITune& operator=(const RouteAITune&) = delete;

    // --- Controls -------------------------------------------------------------------------------------
    // Switches AI Tune on in `scope` (restarting it at settling) or off (the bands keep their gains).
    void setAITuneScope(std::optional<RecommendationScope> scope, const support::Uuid& routeID);
    void setAIGenrePreference(std::optional<GenrePreset> genre, const support::Uuid& routeID);
    // The user's edit of a band while AI Tune runs, kept as an offset from the recommendation.
    void setAITweak(double requestedGainDb, std::int64_t bandID, const support::Uuid& routeID);
    void setBandAILocked(bool locked, std::int64_t bandID, const support::Uuid& routeID);
    // Switches AI Tune off and forgets its phase and last gains; the bands stay where they are.
    void disableAITune(const support::Uuid& routeID);

    // --- Reads ------------------------------------------------------------------------------------------
    // Empty while AI Tune is off or the route is gone.
    std::vector<BandRecommendation> aiRecommendations(const support::Uuid& routeID);
    std::optional<QString> aiStatusLine(const support::Uuid& routeID);
    SongMemoryStatus songMemoryStatus(const AppRoute& route);
    std::optional<AIApplyPhase> aiApplyPhase(const support::Uuid& routeID) const { return engine_.phase(routeID); }
    // Made on first use.
    SongMemoryStore& songMemories();
    const std::map<support::Uuid, ActiveSongContext>& activeSongContexts() const { return activeSongContexts_; }

    // --- What the desk tells it ---------------------------------------------------------------------------
    // One AI step over the live routes, and the end of learn-only analyses that heard a whole song.
    void runAITuneStep();
    // The analyser a route's capture feeds, made on first use.
    BandProminenceAnalyzer& ensureAnalyzer(const support::Uuid& routeID);
    // The route stopped: its song is filed, its AI phase, armed playback and analyser go.
    void routeStopped(const support::Uuid& routeID);
    // The route is gone: everything kept for it goes.
    void forget(const support::Uuid& routeID);
    void handleNowPlayingChange(const std::optional<NowPlayingTrack>& old, const NowPlayingTrack& next);
    void handlePlaybackStarted();

private:
    std::optional<AppRoute> route(const support::Uuid& id) const;
    bool isLive(const support::Uuid& id) const { return desk_.liveEngines().contains(id); }

    void applyAIRecommendationsIfNeeded(const support::Uuid& routeID, bool force);
    void clearRefinement(const support::Uuid& routeID);
    std::optional<AITuneEngine::RouteNow> aiRouteNow(const support::Uuid& routeID);
    void applyPolish(const AITuneEngine::PolishOutcome& outcome);
    RecommendationInput aiInput(const AppRoute& route);
    std::optional<AnalyzerReading> analyzerReading(const support::Uuid& routeID) const;
    BandProminenceAnalyzer* analyzer(const support::Uuid& routeID) const;
    ListeningTaste tasteInput(const AppRoute& route) const;
    double analysisSampleRate(const AppRoute& route) const;
    void recordLearnedFit(const support::Uuid& routeID, const std::vector<double>& curveDb);
    std::optional<std::pair<std::vector<double>, std::string>> learnedWarmup(const AppRoute& route) const;

    // Song cycles and the song memory.
    void beginNewSongCycle(const support::Uuid& routeID);
    void armDeckSongCycleIfNeeded(const support::Uuid& routeID);
    void startLearnOnlyAnalysis(const support::Uuid& routeID, std::optional<double> sampleRate);
    void concludeLearnOnlyAnalyses();
    std::optional<std::string> songMemoryKey(const AppRoute& route) const;
    void beginSongMemoryTracking(const support::Uuid& routeID, bool songAligned);
    void finalizeSongMemory(const support::Uuid& routeID);

    const RouteStoreEnvironment& env_;
    LocalPlayerModel& player_;
    const NowPlayingObserver& nowPlaying_;
    MusicAppObserver& musicObserver_;
    Desk desk_;

    std::map<support::Uuid, std::unique_ptr<BandProminenceAnalyzer>> prominenceAnalyzers_;
    std::set<support::Uuid> learnOnlyAnalyzing_;
    std::unique_ptr<SongMemoryStore> songMemories_;
    std::map<support::Uuid, ActiveSongContext> activeSongContexts_;
    HeadphoneTraitsCache headphoneTraits_;
    LearnedGenreFits learnedFits_;
    AITuneEngine engine_;
    std::map<support::Uuid, int> lastPlaybackGeneration_;
};

}  // namespace sorvane
