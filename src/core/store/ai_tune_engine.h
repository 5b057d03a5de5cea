// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// AI Tune on each route: the phase machine the route store steps from its meter tick and from the
// AI Tune controls (settling, a 20-step ramp, tracking with a 2 dB threshold), the target gains with
// the user's locks and tweaks, the cached recommendations, and the on-device model's polish with its
// request counter per route. Main thread only; the store applies what each call returns.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/models/app_route.h"
#include "core/models/recommendation_scope.h"
#include "core/recommendation/band_recommendation.h"
#include "core/recommendation/on_device_model_refiner.h"
#include "core/recommendation/recommendation_input.h"
#include "core/recommendation/route_refinement_requests.h"
#include "core/store/ai_apply_phase.h"
#include "core/store/analyzer_reading.h"
#include "core/store/band_gain_request.h"
#include "core/support/executors.h"
#include "core/support/uuid.h"

namespace sorvane {

class AITuneEngine {
public:
    using Fetch = RouteRefinementRequests::Fetch;
    using Refinement = OnDeviceModelRefiner::Refinement;

    // A route as it is now, with its rule-engine input; none once the route is gone.
    struct RouteNow {
        AppRoute route;
        RecommendationInput input;
    };
    using CurrentRoute = std::function<std::optional<RouteNow>(const support::Uuid& routeID)>;

    // What one step asks of the store.
    struct Step {
        std::vector<BandGainRequest> gains;  // each requested with glide
        bool switchAnalyzerToTrack = false;
        // Present: begin recording the song memory, timeline-aligned when true.
        std::optional<bool> beginSongMemoryTracking;
    };

    // What an accepted model answer asks of the store.
    struct PolishOutcome {
        support::Uuid routeID;
        // Song scope: the engine's curve with the model's deltas, to be learned for this headphone
        // and genre; also when the model gave no answer.
        std::optional<std::vector<double>> learnedFitCurveDb;
        // The model's answer was taken: show "AI polish applied" and pulse the activity light.
        bool polishApplied = false;
        std::vector<BandGainRequest> gains;  // each requested with glide
    };
    using PolishSink = std::function<void(const PolishOutcome&)>;

    static constexpr int rampSteps = 20;
    static constexpr double rampStartAnalyzedSeconds = 8.0;
    static constexpr double trackingThresholdDb = 2.0;
    static constexpr double alignedSongClockSeconds = 3.0;

    // `fetch` asks the model (on the desktop PlatformModelRefiner::refine); its answer is handed to
    // `main` and checked there. `currentRoute` is read when an answer arrives; `onPolish` receives what
    // an answer that is still current asks for.
    AITuneEngine(Fetch fetch, support::MainExecutor main, CurrentRoute currentRoute, PolishSink onPolish);

    // One AI Tune step of a route whose scope is set (nothing otherwise); `force` starts it again at
    // settling. `analyzer` is none when the route has no analyser; `hasSongContext` tells whether the
    // route is recording a song already.
    Step step(const AppRoute& route, const RecommendationInput& input, const std::optional<AnalyzerReading>& analyzer,
              bool hasSongContext, bool force);

    // The ten target gains: a locked band keeps its gain, the others take the recommendation (with the
    // polish) plus the band's tweak, within ±12 dB. Caches the recommendations with the polish.
    std::vector<double> targets(const AppRoute& route, const RecommendationInput& input, RecommendationScope scope);
    // The cached recommendations, computed and cached when missing; empty while AI Tune is off.
    std::vector<BandRecommendation> recommendations(const AppRoute& route, const RecommendationInput& input);

    // Forgets the polish and asks the model again for the engine's current recommendations.
    void kickRefinement(const AppRoute& route, const RecommendationInput& input,
                        const std::optional<AnalyzerReading>& analyzer, RecommendationScope scope);
    // Forgets the polish and the cached recommendations; an answer still under way is dropped.
    void clearRefinement(const support::Uuid& routeID);

    // A new song cycle or a forced restart: the next step settles again.
    void restartSettling(const support::Uuid& routeID);
    void dropCachedRecommendations(const support::Uuid& routeID);
    void dropLastAppliedGains(const support::Uuid& routeID);
    // The route stopped: its phase goes.
    void dropPhase(const support::Uuid& routeID);
    // Switches AI Tune off in `route` and forgets its phase and last gains, leaving the band gains
    // where they are; false (and nothing changed) when it was off. The caller writes `route` back.
    bool disable(AppRoute& route);
    // The route was removed. Its request counter stays, so no late answer can pass for a new request.
    void forget(const support::Uuid& routeID);

    std::optional<AIApplyPhase> phase(const support::Uuid& routeID) const;
    std::optional<std::vector<double>> lastAppliedGains(const support::Uuid& routeID) const;
    bool hasPolish(const support::Uuid& routeID) const { return polishes_.contains(routeID); }
    std::optional<Refinement> polish(const support::Uuid& routeID) const;

private:
    Step settle(const AppRoute& route, const RecommendationInput& input, const std::optional<AnalyzerReading>& analyzer,
                bool hasSongContext, RecommendationScope scope);
    Step advanceRamp(const AppRoute& route);
    Step track(const AppRoute& route, const RecommendationInput& input, RecommendationScope scope);
    std::vector<BandRecommendation> polished(const support::Uuid& routeID, const RecommendationInput& input,
                                             RecommendationScope scope) const;
    void acceptAnswer(const support::Uuid& routeID, RecommendationScope scope,
                      const std::vector<BandRecommendation>& baseline, const std::optional<Refinement>& answer);
    void retarget(const RouteNow& now, RecommendationScope scope, PolishOutcome& outcome);

    CurrentRoute currentRoute_;
    PolishSink onPolish_;
    RouteRefinementRequests requests_;
    std::map<support::Uuid, AIApplyPhase> phases_;
    std::map<support::Uuid, std::vector<double>> lastAppliedGains_;
    std::map<support::Uuid, std::vector<BandRecommendation>> cachedRecommendations_;
    std::map<support::Uuid, Refinement> polishes_;
};

}  // namespace sorvane
