// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/ai_tune_engine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/models/app_route_operations.h"
#include "core/recommendation/recommendation_rule_engine.h"
#include "core/support/number_format.h"

namespace sorvane {

namespace {

constexpr double maxGainDb = 12.0;
// Absorbs rounding in differences of gains that are meant to be exactly the threshold apart.
constexpr double thresholdToleranceDb = 1e-9;

// A band the route does not have reads as 0 dB.
double bandGain(const AppRoute& route, std::size_t band) {
    return band < route.customEQBands.size() ? route.customEQBands[band].gainDb : 0.0;
}

// Falls back to the index, so a goal with more bands than the route still yields an id for each
// gain.
std::int64_t bandID(const AppRoute& route, std::size_t band) {
    return band < route.customEQBands.size() ? route.customEQBands[band].id : static_cast<std::int64_t>(band);
}

// Takes the band's index, whereas the gains in a step carry the id from bandID.
bool isLocked(const AppRoute& route, std::size_t band) {
    return isBandAILocked(route, static_cast<std::int64_t>(band));
}

std::vector<double> currentGains(const AppRoute& route) {
    std::vector<double> gains;
    for (const EQBandState& band : route.customEQBands) gains.push_back(band.gainDb);
    return gains;
}

double valueAt(const std::vector<double>& values, std::size_t index) {
    return index < values.size() ? values[index] : 0.0;
}

// An offset (a model's delta, a user's tweak) that is not a number counts as none.
double finiteOffset(const std::vector<double>& offsets, std::size_t index) {
    const double offset = valueAt(offsets, index);
    // A NaN let through here would also get past the clamp in targets, because comparisons with
    // NaN are false.
    return std::isfinite(offset) ? offset : 0.0;
}

// "%+.1f" without the C library's locale.
std::string signedOneDecimal(double value) {
    std::string text = support::formatFixed(value, 1);
    return text.starts_with('-') ? text : "+" + text;
}

// Wraps the fetch so that its answer is handed to the main executor before the completion runs.
// The answer changes the engine's maps, which have no lock, so it must not run on whatever thread
// the fetch answers from.
RouteRefinementRequests::Fetch answeredOnMain(RouteRefinementRequests::Fetch fetch, support::MainExecutor main) {
    return [fetch = std::move(fetch), main = std::move(main)](const OnDeviceModelRefiner::Context& context,
                                                              OnDeviceModelRefiner::Completion done) {
        fetch(context, [main, done = std::move(done)](std::optional<OnDeviceModelRefiner::Refinement> answer) {
            main([done, answer = std::move(answer)] { done(answer); });
        });
    };
}

}  // namespace

AITuneEngine::AITuneEngine(Fetch fetch, support::MainExecutor main, CurrentRoute currentRoute, PolishSink onPolish)
    : currentRoute_(std::move(currentRoute)),
      onPolish_(std::move(onPolish)),
      requests_(answeredOnMain(std::move(fetch), std::move(main))) {}

// Runs one phase per call. A route without a stored phase counts as settling, so dropping the
// phase is enough to start over. With AI Tune off nothing changes, not even when forced.
AITuneEngine::Step AITuneEngine::step(const AppRoute& route, const RecommendationInput& input,
                                      const std::optional<AnalyzerReading>& analyzer, bool hasSongContext, bool force) {
    if (!route.aiTuneScope) return {};
    // Must come before the lookup, so that a forced call settles at once instead of continuing the
    // old ramp or tracking.
    if (force) restartSettling(route.id);
    const auto found = phases_.find(route.id);
    const auto kind = found == phases_.end() ? AIApplyPhase::Kind::settling : found->second.kind;
    switch (kind) {
        case AIApplyPhase::Kind::ramping:
            return advanceRamp(route);
        case AIApplyPhase::Kind::tracking:
            return track(route, input, *route.aiTuneScope);
        case AIApplyPhase::Kind::settling:
            break;
    }
    return settle(route, input, analyzer, hasSongContext, *route.aiTuneScope);
}

AITuneEngine::Step AITuneEngine::settle(const AppRoute& route, const RecommendationInput& input,
                                        const std::optional<AnalyzerReading>& analyzer, bool hasSongContext,
                                        RecommendationScope scope) {
    // The taste scope needs no song evidence and ramps on its first call. The song scope waits for
    // enough analysed seconds; without an analyser it stays in settling and applies its targets
    // directly on each call.
    const bool beginsRamp = scope == RecommendationScope::taste ||
                            (analyzer && analyzer->snapshot.analyzedSeconds >= rampStartAnalyzedSeconds);
    std::vector<double> goal = targets(route, input, scope);
    if (beginsRamp) {
        // The ramp starts from the route's present gains, and advanceRamp takes its first step
        // right away, so the call that begins a ramp already moves the gains.
        phases_[route.id] = AIApplyPhase::ramping(currentGains(route), std::move(goal), 0);
        Step first = advanceRamp(route);
        // Requested once the ramp is stored, so the answer has a phase whose target it can
        // replace.
        kickRefinement(route, input, analyzer, scope);
        first.switchAnalyzerToTrack = analyzer.has_value();
        return first;
    }
    Step direct;
    for (std::size_t band = 0; band < goal.size(); ++band) {
        if (!isLocked(route, band)) direct.gains.push_back({bandID(route, band), goal[band]});
    }
    // The whole goal is recorded, locked bands included; for those it holds the gain the route
    // already has.
    lastAppliedGains_[route.id] = std::move(goal);
    if (scope == RecommendationScope::song && !hasSongContext) {
        // Asks for tracking only while the song clock is still within the aligned start, and never
        // without an analyser.
        direct.beginSongMemoryTracking = analyzer && analyzer->songClockSeconds <= alignedSongClockSeconds;
    }
    return direct;
}

AITuneEngine::Step AITuneEngine::advanceRamp(const AppRoute& route) {
    const auto found = phases_.find(route.id);
    if (found == phases_.end() || found->second.kind != AIApplyPhase::Kind::ramping) return {};
    AIApplyPhase& ramp = found->second;
    const int next = ramp.step + 1;
    // The fraction counts from the ramp's start, not from the last gain, so rounding does not
    // build up. From 2 dB to 6 dB, a fraction of 0.25 gives 3 dB and 0.5 gives 4 dB.
    const double t = std::min(static_cast<double>(next) / rampSteps, 1.0);
    Step step;
    std::vector<double> recorded;
    for (std::size_t band = 0; band < ramp.target.size(); ++band) {
        if (isLocked(route, band)) {
            // A locked band is left out of the step, but its own gain is recorded so the list
            // keeps one entry per band.
            recorded.push_back(bandGain(route, band));
            continue;
        }
        const double start = valueAt(ramp.start, band);
        // The last step takes the target itself, so the ramp ends on it exactly whatever the
        // interpolation would round to.
        const double gain = t >= 1.0 ? ramp.target[band] : start + t * (ramp.target[band] - start);
        step.gains.push_back({bandID(route, band), gain});
        recorded.push_back(gain);
    }
    lastAppliedGains_[route.id] = std::move(recorded);
    if (next >= rampSteps) {
        // The variable refers to the entry in the map, so this replaces the stored phase and
        // discards the ramp's start and target. They must not be read after this.
        ramp = AIApplyPhase::tracking();
    } else {
        ramp.step = next;
    }
    return step;
}

AITuneEngine::Step AITuneEngine::track(const AppRoute& route, const RecommendationInput& input,
                                       RecommendationScope scope) {
    // Also refreshes the cached recommendations, even when no band moves below.
    const std::vector<double> goal = targets(route, input, scope);
    if (goal.empty()) return {};
    const auto recorded = lastAppliedGains_.find(route.id);
    // Goals are compared with what was last applied here; the route's own gains stand in only when
    // no record exists.
    std::vector<double> applied = recorded != lastAppliedGains_.end() ? recorded->second : currentGains(route);
    if (applied.size() < goal.size()) applied.resize(goal.size(), 0.0);
    Step step;
    for (std::size_t band = 0; band < goal.size(); ++band) {
        if (isLocked(route, band)) continue;
        // A skipped band keeps its old applied value, so slow drift adds up. If the goal moves by
        // 0.4 of the threshold per call, the first two calls (0.4 and 0.8) are skipped and the
        // third, at 1.2, moves the band.
        if (std::fabs(goal[band] - applied[band]) < trackingThresholdDb - thresholdToleranceDb) continue;
        applied[band] = goal[band];
        step.gains.push_back({bandID(route, band), goal[band]});
    }
    if (!step.gains.empty()) lastAppliedGains_[route.id] = std::move(applied);
    return step;
}

// Adds the model's deltas to a fresh rule result. The sums are not limited here: 11 dB with a
// delta of 3 gives 14 dB, which targets later cuts to 12.
std::vector<BandRecommendation> AITuneEngine::polished(const support::Uuid& routeID, const RecommendationInput& input,
                                                       RecommendationScope scope) const {
    std::vector<BandRecommendation> recommendations = RecommendationRuleEngine::recommend(input, scope);
    const auto polish = polishes_.find(routeID);
    if (polish == polishes_.end()) return recommendations;
    const Refinement& refinement = polish->second;
    for (std::size_t band = 0; band < recommendations.size(); ++band) {
        const double delta = finiteOffset(refinement.deltas, band);
        // Covers missing and non-finite deltas too, so such a band keeps its rationale without a
        // polish remark.
        if (delta == 0.0) continue;
        BandRecommendation& recommendation = recommendations[band];
        recommendation.gainDb += delta;
        // The note is the model's text: appended as it is, never used as a format.
        recommendation.rationale += "; AI polish " + signedOneDecimal(delta);
        if (!refinement.note.empty()) recommendation.rationale += " (" + refinement.note + ")";
    }
    return recommendations;
}

// Builds the gains to aim for, in order: rule result, polish, user tweak, limit. For example 10
// dB, a polish of 1.5 and a tweak of 2 make 13.5, limited to 12. As a side effect it replaces the
// route's cached recommendations.
std::vector<double> AITuneEngine::targets(const AppRoute& route, const RecommendationInput& input,
                                          RecommendationScope scope) {
    std::vector<BandRecommendation> recommendations = polished(route.id, input, scope);
    std::vector<double> goal;
    for (std::size_t band = 0; band < recommendations.size(); ++band) {
        if (isLocked(route, band)) {
            // A locked band aims at the gain it has, without tweak or limit, so no later step
            // pulls it away.
            goal.push_back(band < route.customEQBands.size() ? route.customEQBands[band].gainDb
                                                             : recommendations[band].gainDb);
            continue;
        }
        const double tweaked = recommendations[band].gainDb + finiteOffset(route.aiTuneTweaksDb, band);
        goal.push_back(std::clamp(tweaked, -maxGainDb, maxGainDb));
    }
    // What is cached includes the polish but not the tweaks, locks or limit, so its gains can
    // differ from the returned goal.
    cachedRecommendations_[route.id] = std::move(recommendations);
    return goal;
}

std::vector<BandRecommendation> AITuneEngine::recommendations(const AppRoute& route, const RecommendationInput& input) {
    if (!route.aiTuneScope) return {};
    const auto cached = cachedRecommendations_.find(route.id);
    // A cached result is returned without looking at the input. It stays until targets replaces it
    // or a caller drops it.
    if (cached != cachedRecommendations_.end()) return cached->second;
    std::vector<BandRecommendation> fresh = polished(route.id, input, *route.aiTuneScope);
    cachedRecommendations_[route.id] = fresh;
    return fresh;
}

void AITuneEngine::kickRefinement(const AppRoute& route, const RecommendationInput& input,
                                  const std::optional<AnalyzerReading>& analyzer, RecommendationScope scope) {
    polishes_.erase(route.id);
    RecommendationInput request = input;
    // The input may carry a remembered slice or profile; a confident live reading takes its place
    // for the model's baseline.
    if (analyzer && analyzer->snapshot.isConfident) {
        request.prominenceDb = analyzer->snapshot.prominenceDb;
        request.prominenceConfident = true;
    }
    OnDeviceModelRefiner::Context context;
    context.scope = scope;
    // Calls the rule engine directly, not polished, so the model's deltas are relative to the
    // plain rule gains and are not stacked on an earlier polish.
    context.baseline = RecommendationRuleEngine::recommend(request, scope);
    if (analyzer) context.prominenceDb = analyzer->snapshot.prominenceDb;
    context.headphoneDeviationDb = input.headphone.deviationDb;
    context.genreLabel = input.taste.dominantGenre;
    requests_.restart(route.id, context,
                      [this, routeID = route.id, scope, baseline = context.baseline](const auto& answer) {
                          acceptAnswer(routeID, scope, baseline, answer);
                      });
}

// Handles a missing answer too: in the song scope the plain baseline is still reported as the
// learned curve, while in the taste scope nothing is reported.
void AITuneEngine::acceptAnswer(const support::Uuid& routeID, RecommendationScope scope,
                                const std::vector<BandRecommendation>& baseline,
                                const std::optional<Refinement>& answer) {
    const std::optional<RouteNow> now = currentRoute_(routeID);
    // The route is read again because it may be gone, or AI Tune switched off or to another scope,
    // since the request. The answer is then dropped.
    if (!now || now->route.aiTuneScope != scope) return;
    PolishOutcome outcome{routeID, std::nullopt, false, {}};
    if (scope == RecommendationScope::song) {
        std::vector<double> curve;
        for (std::size_t band = 0; band < baseline.size(); ++band) {
            // Baseline 5 dB with a delta of -1.5 gives 3.5 dB. User tweaks and the gain limit are
            // left out of this curve.
            curve.push_back(baseline[band].gainDb + (answer ? finiteOffset(answer->deltas, band) : 0.0));
        }
        outcome.learnedFitCurveDb = std::move(curve);
    }
    if (answer) {
        // Must be stored before retarget, which reads it back through polished to work out the new
        // goal.
        polishes_[routeID] = *answer;
        cachedRecommendations_.erase(routeID);
        outcome.polishApplied = true;
        retarget(*now, scope, outcome);
    }
    if (outcome.learnedFitCurveDb || outcome.polishApplied) onPolish_(outcome);
}

void AITuneEngine::retarget(const RouteNow& now, RecommendationScope scope, PolishOutcome& outcome) {
    // Computed before the phase is looked up, so the cached recommendations include the polish in
    // every phase. While settling nothing else happens here; the next settle applies it.
    std::vector<double> goal = targets(now.route, now.input, scope);
    const auto found = phases_.find(now.route.id);
    if (found == phases_.end()) return;
    if (found->second.kind == AIApplyPhase::Kind::ramping) {
        // Start and step count are kept, so the ramp bends without restarting. From 0 dB towards
        // 4, half way is 2; with a new target of 6, the step at 0.75 gives 4.5.
        found->second.target = std::move(goal);
    } else if (found->second.kind == AIApplyPhase::Kind::tracking) {
        // Sends each band without the tracking threshold, so small deltas take effect too. A
        // locked band is sent its present gain.
        for (std::size_t band = 0; band < goal.size(); ++band) {
            outcome.gains.push_back({bandID(now.route, band), goal[band]});
        }
        lastAppliedGains_[now.route.id] = std::move(goal);
    }
}

// The cached recommendations have the polish mixed in, so they must go with it. The request is
// cancelled as well, so that its answer does not bring a polish back.
void AITuneEngine::clearRefinement(const support::Uuid& routeID) {
    polishes_.erase(routeID);
    requests_.cancel(routeID);
    cachedRecommendations_.erase(routeID);
}

// Only the phase changes; the polish and the last applied gains stay.
void AITuneEngine::restartSettling(const support::Uuid& routeID) {
    phases_[routeID] = AIApplyPhase::settling();
}

void AITuneEngine::dropCachedRecommendations(const support::Uuid& routeID) {
    cachedRecommendations_.erase(routeID);
}

void AITuneEngine::dropLastAppliedGains(const support::Uuid& routeID) {
    lastAppliedGains_.erase(routeID);
}

// Without an entry, step treats the route as settling, but retarget leaves its gains alone.
void AITuneEngine::dropPhase(const support::Uuid& routeID) {
    phases_.erase(routeID);
}

// Returns false and changes nothing when AI Tune was already off. Otherwise the next activation
// settles afresh. The polish and cached recommendations are not touched; clearRefinement drops
// those.
bool AITuneEngine::disable(AppRoute& route) {
    if (!route.aiTuneScope) return false;
    route.aiTuneScope.reset();
    dropLastAppliedGains(route.id);
    dropPhase(route.id);
    return true;
}

// Drops what the engine holds for the route in all its maps, along with any request under way.
void AITuneEngine::forget(const support::Uuid& routeID) {
    clearRefinement(routeID);
    dropLastAppliedGains(routeID);
    dropPhase(routeID);
}

// None means no phase is stored, which step handles like settling.
std::optional<AIApplyPhase> AITuneEngine::phase(const support::Uuid& routeID) const {
    const auto found = phases_.find(routeID);
    if (found == phases_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::vector<double>> AITuneEngine::lastAppliedGains(const support::Uuid& routeID) const {
    const auto found = lastAppliedGains_.find(routeID);
    if (found == lastAppliedGains_.end()) return std::nullopt;
    return found->second;
}

std::optional<AITuneEngine::Refinement> AITuneEngine::polish(const support::Uuid& routeID) const {
    const auto found = polishes_.find(routeID);
    if (found == polishes_.end()) return std::nullopt;
    return found->second;
}

}  // namespace sorvane
