// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/ai_tune_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/recommendation/recommendation_rule_engine.h"

namespace sorvane {
namespace {

using Refinement = OnDeviceModelRefiner::Refinement;
using Kind = AIApplyPhase::Kind;

// Drives AITuneEngine by hand, one step at a time, through settling, ramping and tracking, and
// checks the gains it asks for and the model polish it merges. A step that begins a ramp puts a
// request into fetches; completing it queues work on mainQueue, and draining that leads to an
// outcome if the route on the desk still fits. A song route settles until enough is analysed,
// while a taste route ramps from its first step. The tests do not write returned gains back to the
// route, so lastAppliedGains is the record of what was sent.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

AppRoute routeWithScope(RecommendationScope scope) {
    AppRoute route(support::Uuid::random(), "org.videolan.VLC", "VLC", std::nullopt, std::nullopt);
    route.aiTuneScope = scope;
    return route;
}

AnalyzerReading analyzed(double seconds, double songClock = 0.0, bool confident = false) {
    AnalyzerReading reading;
    reading.snapshot.analyzedSeconds = seconds;
    reading.snapshot.isConfident = confident;
    reading.snapshot.prominenceDb = std::vector<double>(10, 1.0);
    reading.songClockSeconds = songClock;
    return reading;
}

std::vector<std::int64_t> bandsOf(const std::vector<BandGainRequest>& requests) {
    std::vector<std::int64_t> bands;
    for (const auto& request : requests) bands.push_back(request.bandID);
    return bands;
}

// The engine over a model whose answers the test gives by hand, a main thread the test drains, and
// a desk of routes the test edits. With a neutral input the rule engine recommends 0 dB on every
// band, so a route's tweaks are its targets.
struct AITuneEngineTest : ::testing::Test {
    struct PendingFetch {
        OnDeviceModelRefiner::Context context;
        OnDeviceModelRefiner::Completion done;
    };

    std::deque<PendingFetch> fetches;
    std::deque<std::function<void()>> mainQueue;
    // A map keeps references to its entries valid while others are added, which the tests need
    // because they hold on to the AppRoute& that add returns.
    std::map<support::Uuid, AppRoute> desk;
    std::vector<AITuneEngine::PolishOutcome> outcomes;
    RecommendationInput input;
    // Declared after the containers its callbacks reach through this, so it is built last and
    // destroyed first.
    AITuneEngine engine{[this](const OnDeviceModelRefiner::Context& context, OnDeviceModelRefiner::Completion done) {
                            fetches.push_back({context, std::move(done)});
                        },
                        [this](std::function<void()> work) { mainQueue.push_back(std::move(work)); },
                        [this](const support::Uuid& id) -> std::optional<AITuneEngine::RouteNow> {
                            const auto found = desk.find(id);
                            if (found == desk.end()) return std::nullopt;
                            return AITuneEngine::RouteNow{found->second, input};
                        },
                        [this](const AITuneEngine::PolishOutcome& outcome) { outcomes.push_back(outcome); }};

    AppRoute& add(RecommendationScope scope) {
        AppRoute route = routeWithScope(scope);
        return desk.emplace(route.id, route).first->second;
    }

    AITuneEngine::Step step(const AppRoute& route, std::optional<AnalyzerReading> analyzer = std::nullopt,
                            bool hasSongContext = false, bool force = false) {
        return engine.step(route, input, analyzer, hasSongContext, force);
    }

    // Answers the oldest request and runs what reached the main thread.
    void answer(std::optional<Refinement> refinement) {
        // Taken off the queue before it is completed, so a new request made by that work cannot
        // disturb it. At least one request must be waiting, as front on an empty deque is
        // undefined.
        PendingFetch pending = std::move(fetches.front());
        fetches.pop_front();
        pending.done(std::move(refinement));
        drainMain();
    }

    void drainMain() {
        while (!mainQueue.empty()) {
            auto work = std::move(mainQueue.front());
            mainQueue.pop_front();
            work();
        }
    }

    // The ASSERT ends this helper alone, not the calling test. The route must start its ramp on
    // the first step, as a taste route does.
    void rampToTracking(const AppRoute& route) {
        for (int i = 0; i < AITuneEngine::rampSteps; ++i) step(route);
        ASSERT_EQ(engine.phase(route.id)->kind, Kind::tracking);
    }
};

TEST_F(AITuneEngineTest, NeutralInputRecommendsZeroOnEveryBand) {
    for (const auto scope : {RecommendationScope::song, RecommendationScope::taste}) {
        for (const auto& recommendation : RecommendationRuleEngine::recommend(input, scope)) {
            EXPECT_EQ(recommendation.gainDb, 0.0);
        }
    }
}

TEST_F(AITuneEngineTest, TasteRampTakesTwentyStepsToItsTargetWhileALockedBandKeepsItsGain) {
    AppRoute& route = add(RecommendationScope::taste);
    route.aiTuneTweaksDb[0] = 6.0;
    route.aiTuneTweaksDb[3] = 5.0;
    route.customEQBands[3].gainDb = 2.5;
    route.aiLockedBands[3] = true;

    const auto first = step(route);
    EXPECT_EQ(fetches.size(), 1u);  // the polish is asked for as the ramp begins
    EXPECT_FALSE(first.switchAnalyzerToTrack);
    EXPECT_FALSE(first.beginSongMemoryTracking);
    EXPECT_EQ(bandsOf(first.gains), (std::vector<std::int64_t>{0, 1, 2, 4, 5, 6, 7, 8, 9}));
    // The first step already moves band 0 by a twentieth of 6.0, to 0.3, hence a loop that starts
    // at 2. The tweak of 5.0 on the locked band has no effect: band 3 is left out of the requests
    // and recorded at 2.5.
    std::vector<double> band0{first.gains[0].gainDb};
    for (int i = 2; i <= AITuneEngine::rampSteps; ++i) {
        EXPECT_EQ(engine.phase(route.id)->kind, Kind::ramping);
        band0.push_back(step(route).gains[0].gainDb);
    }
    for (std::size_t i = 0; i < band0.size(); ++i) EXPECT_NEAR(band0[i], 0.3 * static_cast<double>(i + 1), 1e-12);
    EXPECT_EQ(band0.back(), 6.0);
    EXPECT_EQ(engine.phase(route.id)->kind, Kind::tracking);
    const auto last = engine.lastAppliedGains(route.id);
    ASSERT_TRUE(last);
    EXPECT_EQ((*last)[0], 6.0);
    EXPECT_EQ((*last)[3], 2.5);
    EXPECT_EQ(fetches.size(), 1u);
}

TEST_F(AITuneEngineTest, SongScopeSettlesUntilEightSecondsAreAnalysed) {
    struct Case {
        const char* label;
        std::optional<AnalyzerReading> analyzer;
        bool hasSongContext;
        bool ramps;
        std::optional<bool> beginsTracking;
    };
    // beginsTracking has three states. True asks for recording to start, which a song clock of 3.0
    // still allows; false, as at 3.1 or without an analyser, declines; no value means the question
    // does not arise, because the song is already being recorded or the ramp starts. NaN analysed
    // seconds count as too few, not as enough.
    const Case cases[] = {
        {"no analyser", std::nullopt, false, false, false},
        {"7.9 s analysed at song clock 3.0", analyzed(7.9, 3.0), false, false, true},
        {"song clock 3.1", analyzed(2.0, 3.1), false, false, false},
        {"already recording the song", analyzed(2.0, 0.0), true, false, std::nullopt},
        {"analysed seconds not a number", analyzed(nan), false, false, true},
        {"8.0 s analysed", analyzed(8.0, 9.0), false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AppRoute& route = add(RecommendationScope::song);
        route.aiTuneTweaksDb[2] = -4.0;
        route.aiLockedBands[9] = true;
        const std::size_t fetchesBefore = fetches.size();

        const auto result = step(route, c.analyzer, c.hasSongContext);

        EXPECT_EQ(result.beginSongMemoryTracking, c.beginsTracking);
        EXPECT_EQ(result.switchAnalyzerToTrack, c.ramps);
        EXPECT_EQ(fetches.size() - fetchesBefore, c.ramps ? 1u : 0u);
        ASSERT_EQ(result.gains.size(), 9u);
        // Settling sends the full target of -4.0 at once, while the first ramp step sends -4.0 /
        // 20 = -0.2. The locked band is 9, the last, so index 2 is still band 2.
        EXPECT_DOUBLE_EQ(result.gains[2].gainDb, c.ramps ? -0.2 : -4.0);
        const auto phase = engine.phase(route.id);
        EXPECT_EQ(phase ? phase->kind : Kind::settling, c.ramps ? Kind::ramping : Kind::settling);
        EXPECT_DOUBLE_EQ((*engine.lastAppliedGains(route.id))[2], c.ramps ? -0.2 : -4.0);
    }
}

TEST_F(AITuneEngineTest, TrackingReappliesOnlyBandsThatDriftedTwoDecibels) {
    AppRoute& route = add(RecommendationScope::taste);
    route.aiTuneTweaksDb = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    rampToTracking(route);

    route.aiTuneTweaksDb[1] = 2.9;   // 1.9 dB away
    route.aiTuneTweaksDb[2] = 3.0;   // 2.0 dB away
    route.aiTuneTweaksDb[3] = -1.0;  // 2.0 dB away, locked
    route.aiLockedBands[3] = true;
    const auto result = step(route);
    // Drift is measured against what was last applied, 1 dB: 2.9 is 1.9 away and waits, 3.0
    // reaches the threshold and is sent. The locked band 3 keeps its recorded 1 although its tweak
    // moved just as far.
    EXPECT_EQ(result.gains, (std::vector<BandGainRequest>{{2, 3.0}}));
    EXPECT_EQ(*engine.lastAppliedGains(route.id), (std::vector<double>{1, 1, 3, 1, 1, 1, 1, 1, 1, 1}));

    EXPECT_TRUE(step(route).gains.empty());
    // Small changes add up: band 1 is still recorded at 1, so going from 2.9 to 3.0 brings it to
    // the full 2 dB.
    route.aiTuneTweaksDb[1] = 3.0;
    EXPECT_EQ(step(route).gains, (std::vector<BandGainRequest>{{1, 3.0}}));
}

TEST_F(AITuneEngineTest, TargetsAddTweaksWithinTwelveDecibelsAndLockedBandsStay) {
    AppRoute& route = add(RecommendationScope::song);
    route.aiTuneTweaksDb = {20, -20, 3, nan, 0, 0, 0, 0, 0, 0};
    route.customEQBands[4].gainDb = 7.5;
    route.aiLockedBands[4] = true;
    // 0 + 20 and 0 - 20 are clamped to 12 and -12, a NaN tweak counts as 0, and the locked band
    // returns the route's own 7.5.
    const auto goal = engine.targets(route, input, RecommendationScope::song);
    EXPECT_EQ(goal, (std::vector<double>{12, -12, 3, 0, 7.5, 0, 0, 0, 0, 0}));
}

TEST_F(AITuneEngineTest, ForceStartsOverAtSettlingAndNothingRunsWhileAITuneIsOff) {
    AppRoute& route = add(RecommendationScope::song);
    step(route, analyzed(9.0));
    step(route);
    // Step 1 came with the nine analysed seconds; the second call shows that a running ramp needs
    // no analyser reading to go on.
    ASSERT_EQ(engine.phase(route.id)->step, 2);

    // Without force the ramp would continue; with it, the single analysed second is judged afresh
    // and falls short of eight.
    const auto forced = step(route, analyzed(1.0), false, true);
    EXPECT_EQ(engine.phase(route.id)->kind, Kind::settling);
    EXPECT_EQ(forced.beginSongMemoryTracking, true);

    route.aiTuneScope.reset();
    EXPECT_TRUE(step(route, analyzed(9.0), false, true).gains.empty());
}

TEST_F(AITuneEngineTest, PolishIsMergedIntoGainAndRationaleAndItsNoteStaysPlainText) {
    AppRoute& route = add(RecommendationScope::taste);
    step(route, analyzed(9.0, 0.0, true));
    ASSERT_EQ(fetches.size(), 1u);
    // A reference into the queue, valid until answer removes the request below.
    const auto& context = fetches.front().context;
    EXPECT_EQ(context.scope, RecommendationScope::taste);
    EXPECT_EQ(context.baseline.size(), 10u);
    EXPECT_EQ(context.prominenceDb, std::vector<double>(10, 1.0));

    const auto before = engine.recommendations(route, input);
    // A delta of 0.0 or NaN leaves the recommendation as it was, rationale included. 0.04 is not
    // zero, so it earns a rationale even though one decimal shows it as +0.0. The %s, %n and {} in
    // the note would be misread if the text were used as a format string.
    std::vector<double> deltas(10, 0.0);
    deltas[1] = -1.5;
    deltas[2] = 0.04;
    deltas[3] = nan;
    answer(Refinement{deltas, "warmer %s %n {}"});

    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].polishApplied);
    EXPECT_FALSE(outcomes[0].learnedFitCurveDb);
    EXPECT_TRUE(engine.hasPolish(route.id));
    const auto after = engine.recommendations(route, input);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[3], before[3]);
    EXPECT_EQ(after[1].gainDb, before[1].gainDb - 1.5);
    EXPECT_EQ(after[1].rationale, before[1].rationale + "; AI polish -1.5 (warmer %s %n {})");
    EXPECT_EQ(after[2].rationale, before[2].rationale + "; AI polish +0.0 (warmer %s %n {})");
}

TEST_F(AITuneEngineTest, AnAnswerCountsOnlyForTheLatestRequestOfARouteStillOnItsScope) {
    const Refinement polish{std::vector<double>(10, 0.5), "note"};
    struct Case {
        const char* label;
        std::function<void(AITuneEngineTest&, AppRoute&)> meanwhile;
        bool taken;
    };
    // clearRefinement and forget void a request still in flight. The engine is not told of the
    // edits to the desk, so a changed scope or a removed route shows up through its route lookup.
    const Case cases[] = {
        {"nothing happened", [](AITuneEngineTest&, AppRoute&) {}, true},
        {"polish cleared", [](AITuneEngineTest& t, AppRoute& r) { t.engine.clearRefinement(r.id); }, false},
        {"scope changed", [](AITuneEngineTest&, AppRoute& r) { r.aiTuneScope = RecommendationScope::song; }, false},
        {"AI Tune off", [](AITuneEngineTest&, AppRoute& r) { r.aiTuneScope.reset(); }, false},
        {"route removed", [](AITuneEngineTest& t, AppRoute& r) { t.desk.erase(r.id); }, false},
        {"route forgotten", [](AITuneEngineTest& t, AppRoute& r) { t.engine.forget(r.id); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        outcomes.clear();
        AppRoute& route = add(RecommendationScope::taste);
        // Copied because the route-removed case erases the desk entry, after which route is a
        // dangling reference.
        const support::Uuid id = route.id;
        step(route);
        c.meanwhile(*this, route);
        PendingFetch pending = std::move(fetches.front());
        fetches.pop_front();
        pending.done(polish);
        EXPECT_TRUE(outcomes.empty());  // nothing happens before the main thread runs it
        drainMain();
        EXPECT_EQ(outcomes.size(), c.taken ? 1u : 0u);
        EXPECT_EQ(engine.hasPolish(id), c.taken);
    }

    AppRoute& route = add(RecommendationScope::taste);
    engine.kickRefinement(route, input, std::nullopt, RecommendationScope::taste);
    // The second request supersedes the first, so the older answer is dropped even though route
    // and scope still match.
    engine.kickRefinement(route, input, std::nullopt, RecommendationScope::taste);
    outcomes.clear();
    answer(polish);
    EXPECT_TRUE(outcomes.empty());
    answer(polish);
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(AITuneEngineTest, SongScopeLearnsTheEngineCurveEvenWithoutAnAnswer) {
    AppRoute& song = add(RecommendationScope::song);
    song.aiTuneTweaksDb[0] = 4.0;  // tweaks are not part of what is learned
    step(song, analyzed(8.0));
    answer(std::nullopt);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].polishApplied);
    EXPECT_EQ(outcomes[0].learnedFitCurveDb, std::vector<double>(10, 0.0));
    EXPECT_FALSE(engine.hasPolish(song.id));

    // Two deltas for ten bands: the missing ones count as 0. The forced step with 8.0 seconds
    // passes straight into a new ramp and so asks for another polish.
    std::vector<double> deltas{1.0, -0.5};
    step(song, analyzed(8.0), false, true);
    answer(Refinement{deltas, ""});
    EXPECT_EQ(outcomes.back().learnedFitCurveDb, (std::vector<double>{1.0, -0.5, 0, 0, 0, 0, 0, 0, 0, 0}));

    outcomes.clear();
    AppRoute& taste = add(RecommendationScope::taste);
    step(taste);
    // A taste route learns no curve, so an absent answer leaves nothing to report.
    answer(std::nullopt);
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(AITuneEngineTest, AnAcceptedPolishRetargetsByPhase) {
    const Refinement polish{std::vector<double>(10, 1.0), ""};

    AppRoute& ramping = add(RecommendationScope::taste);
    step(ramping);
    step(ramping);
    answer(polish);
    // A ramp sends nothing extra: its target goes from 0 to 1.0 with the step count kept at 2, and
    // the remaining 18 steps arrive there.
    EXPECT_TRUE(outcomes.back().gains.empty());
    const auto ramp = *engine.phase(ramping.id);
    EXPECT_EQ(ramp.step, 2);
    EXPECT_EQ(ramp.target, std::vector<double>(10, 1.0));
    for (int i = 3; i <= AITuneEngine::rampSteps; ++i) step(ramping);
    EXPECT_EQ(*engine.lastAppliedGains(ramping.id), std::vector<double>(10, 1.0));

    AppRoute& tracking = add(RecommendationScope::taste);
    tracking.customEQBands[6].gainDb = -3.0;
    tracking.aiLockedBands[6] = true;
    rampToTracking(tracking);
    // The request from the start of the ramp is still waiting, so its answer lands in tracking.
    // This retarget includes the locked band, at its own -3.0, whereas a step leaves locked bands
    // out.
    answer(polish);
    const auto& retargeted = outcomes.back().gains;
    ASSERT_EQ(retargeted.size(), 10u);  // all bands at once, without the 2 dB threshold
    EXPECT_EQ(retargeted[0].gainDb, 1.0);
    EXPECT_EQ(retargeted[6].gainDb, -3.0);
    EXPECT_EQ((*engine.lastAppliedGains(tracking.id))[0], 1.0);

    AppRoute& settling = add(RecommendationScope::taste);
    step(settling);
    // Unlike clearRefinement, this keeps the pending request valid: the polish is accepted but
    // sends no gains while the route settles.
    engine.restartSettling(settling.id);
    answer(polish);
    EXPECT_TRUE(outcomes.back().polishApplied);
    EXPECT_TRUE(outcomes.back().gains.empty());
    EXPECT_EQ(engine.phase(settling.id)->kind, Kind::settling);
}

TEST_F(AITuneEngineTest, DisablingSwitchesTheScopeOffAndForgetsWhereItStoodButKeepsTheGains) {
    AppRoute& route = add(RecommendationScope::taste);
    route.customEQBands[0].gainDb = 4.0;
    step(route);
    AppRoute before = route;

    // True reports that this call switched the route off; the second call finds no scope and
    // returns false.
    EXPECT_TRUE(engine.disable(route));
    EXPECT_FALSE(route.aiTuneScope);
    EXPECT_EQ(route.customEQBands, before.customEQBands);
    EXPECT_FALSE(engine.phase(route.id));
    EXPECT_FALSE(engine.lastAppliedGains(route.id));
    EXPECT_FALSE(engine.disable(route));
}

}  // namespace
}  // namespace sorvane
