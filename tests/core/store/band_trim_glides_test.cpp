// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/band_trim_glides.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace sorvane {
namespace {

using Outcome = BandTrimGlides::Outcome;
using BandValue = BandTrimGlides::BandValue;

// Drives BandTrimGlides, which moves band gains and the output trim gradually to their targets. A
// request answers at once with what the caller has to do; later advance calls return steps holding
// new values for the live chain and, less often, for the stored record. The fixture plays the
// store by applying those steps to its own copies, so later requests and ticks see the updated
// record. Other tests end glides early by an immediate request, by landing or by dropping the
// route.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double defaultPace = 24.0;
// At the default pace one tick moves a band by 24 / 30 = 0.8 dB, the figure behind the expected
// values below.
constexpr double tickSeconds = 1.0 / 30.0;

// A route record as the store keeps it; the test applies each step the way the store does.
struct BandTrimGlidesTest : ::testing::Test {
    BandTrimGlides glides;
    support::Uuid route = support::Uuid::random();
    BandTrimGlides::RecordValues record{std::vector<double>(10, 0.0), 0.0};
    std::map<int, double> chainBands;
    std::optional<double> chainTrim;
    std::uint64_t tick = 0;

    // Runs one tick and applies its steps before returning them, so a test can check both the
    // steps and the resulting state. The tick number rises even when the time step is refused. The
    // lookup knows just the fixture's route and returns nothing for others.
    std::vector<BandTrimGlides::RouteStep> advance(double dt = tickSeconds, double pace = defaultPace) {
        ++tick;
        auto steps = glides.advance(dt, pace, tick, [&](const support::Uuid& id) {
            return id == route ? std::optional(record) : std::nullopt;
        });
        for (const auto& step : steps) apply(step);
        return steps;
    }

    // Chain and record are updated separately because a step may move the chain while leaving the
    // record behind. An absent trim leaves the earlier value in place.
    void apply(const BandTrimGlides::RouteStep& step) {
        for (const BandValue& v : step.chainBands) chainBands[v.band] = v.gainDb;
        for (const BandValue& v : step.recordBands) record.bandGainsDb[static_cast<std::size_t>(v.band)] = v.gainDb;
        if (step.chainTrimDb) chainTrim = step.chainTrimDb;
        if (step.recordTrimDb) record.outputTrimDb = *step.recordTrimDb;
    }

    // Asks on behalf of a live route and passes the record's current gain, which a request is
    // compared with when no glide is pending.
    Outcome requestBand(int band, double gain, bool glide = true) {
        return glides.requestBandGain(route, band, gain, glide, true, record.bandGainsDb[band]);
    }
};

void expectOutcome(const Outcome& actual, const Outcome& expected) {
    EXPECT_EQ(actual.valueDb, expected.valueDb);
    EXPECT_EQ(actual.writeRecord, expected.writeRecord);
    EXPECT_EQ(actual.setChain, expected.setChain);
    EXPECT_EQ(actual.retimeMeterTimer, expected.retimeMeterTimer);
}

TEST(BandTrimGlides, ImmediateRequestsClampAndWriteOnlyWhatChanged) {
    struct Case {
        const char* label;
        double gain;
        bool glide;
        bool isLive;
        double recordGain;
        Outcome expected;
    };
    const Case cases[] = {
        {"above the range", 15.0, false, true, 0.0, {12.0, true, true, false}},
        {"below the range", -20.0, false, false, 0.0, {-12.0, true, true, false}},
        {"equal to the record", 3.0, false, true, 3.0, {3.0, false, false, false}},
        {"glide on a stopped route", 5.0, true, false, 1.0, {5.0, true, true, false}},
        {"not a number", nan, false, false, 0.0, {0.0, false, false, false}},
        {"infinite glide", std::numeric_limits<double>::infinity(), true, true, 0.0, {0.0, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BandTrimGlides glides;
        expectOutcome(glides.requestBandGain(support::Uuid::random(), 2, c.gain, c.glide, c.isLive, c.recordGain),
                      c.expected);
        // Holds for the two glide cases too: a stopped route takes its value at once, and an
        // infinite gain is refused.
        EXPECT_FALSE(glides.hasPendingGlides());
    }
}

TEST_F(BandTrimGlidesTest, GlideRequestsSkipNoOpsAndRetargetFromTheLiveValue) {
    expectOutcome(requestBand(1, 0.0), {0.0, false, false, false});  // equal to the record
    EXPECT_FALSE(glides.hasPendingGlides());

    // The last flag is set because a new target is now pending; neither record nor chain is
    // written until a tick runs.
    expectOutcome(requestBand(1, 6.0), {6.0, false, false, true});
    advance();
    advance();
    EXPECT_DOUBLE_EQ(chainBands[1], 1.6);
    expectOutcome(requestBand(1, 6.0), {6.0, false, false, false});  // same pending target

    // A new target equal to where the chain stands still replaces the pending one.
    expectOutcome(requestBand(1, 1.6), {1.6, false, false, true});
    // This is the third tick. The band already stands at 1.6, so it arrives without moving, and
    // the arrival also brings the record to 1.6.
    const auto steps = advance();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].arrivedBands, std::vector<int>{1});
    EXPECT_DOUBLE_EQ(chainBands[1], 1.6);
    EXPECT_FALSE(glides.hasPendingGlides());

    // Without a pending target, the record is what the request is compared with.
    expectOutcome(requestBand(1, record.bandGainsDb[1]), {1.6, false, false, false});
}

TEST_F(BandTrimGlidesTest, AnImmediateRequestEndsTheGlideAndSetsTheChainEvenWhenTheRecordHoldsTheValue) {
    // The glide starts from the record's 4.0, and one tick takes the chain to 3.2 while the record
    // still holds 4.0. Asking for 4.0 therefore needs no record write but must set the chain back.
    record.bandGainsDb[3] = 4.0;
    requestBand(3, -6.0);
    advance();
    ASSERT_TRUE(glides.hasPendingGlides());
    expectOutcome(requestBand(3, 4.0, false), {4.0, false, true, false});
    EXPECT_FALSE(glides.hasPendingGlides());
    EXPECT_TRUE(advance().empty());
}

TEST_F(BandTrimGlidesTest, ABandGlideMovesTheChainEveryTickTheRecordEveryThirdAndArrivesExactly) {
    requestBand(0, 6.0);
    std::vector<double> chainSeen;
    std::vector<double> recordSeen;
    int arrivalTick = 0;
    // The tick limit ends the loop if the glide fails to arrive, so the test fails instead of
    // hanging.
    while (glides.hasPendingGlides() && tick < 20) {
        const double before = record.bandGainsDb[0];
        const auto steps = advance();
        chainSeen.push_back(chainBands[0]);
        if (record.bandGainsDb[0] != before) recordSeen.push_back(record.bandGainsDb[0]);
        if (!steps.empty() && !steps[0].arrivedBands.empty()) arrivalTick = static_cast<int>(tick);
    }
    // 6 dB at 0.8 dB a tick takes 7.5 ticks, so the eighth covers just the remaining 0.4 dB.
    EXPECT_EQ(arrivalTick, 8);
    ASSERT_EQ(chainSeen.size(), 8u);
    // Intermediate values are sums of rounded steps and need a tolerance; the arrival is compared
    // exactly because it must be the target itself.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(chainSeen[i], 0.8 * static_cast<double>(i + 1), 1e-9) << i;
    EXPECT_EQ(chainSeen.back(), 6.0);
    // The record is written on ticks 3 and 6, at 2.4 and 4.8, and once more on arrival at tick 8,
    // out of turn.
    ASSERT_EQ(recordSeen.size(), 3u);
    EXPECT_NEAR(recordSeen[0], 2.4, 1e-9);
    EXPECT_NEAR(recordSeen[1], 4.8, 1e-9);
    EXPECT_EQ(recordSeen[2], 6.0);
}

TEST_F(BandTrimGlidesTest, TrimGlidesAtSixDecibelsPerSecondWhateverThePace) {
    expectOutcome(glides.requestTrim(route, 0.0, true), {0.0, false, false, true});
    EXPECT_EQ(glides.pendingTrimTarget(route), 0.0);
    auto steps = advance(tickSeconds, 240.0);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(steps[0].trimArrived);  // equal to the trim: arrives on the next tick
    EXPECT_FALSE(glides.hasPendingGlides());

    glides.requestTrim(route, -1.0, true);
    advance(0.1, 240.0);
    // 6 dB/s over 0.1 s is 0.6 dB. At the pace passed in, 240 dB/s, the trim would have reached
    // -1.0 in this one step.
    EXPECT_DOUBLE_EQ(*chainTrim, -0.6);
    EXPECT_EQ(glides.pendingTrimTarget(route), -1.0);

    // A stopped route takes the trim at once, record and chain, also when unchanged.
    expectOutcome(glides.requestTrim(route, 2.0, false), {2.0, true, true, false});
    // The immediate trim also discards the pending target of -1.0.
    EXPECT_FALSE(glides.pendingTrimTarget(route));
    expectOutcome(glides.requestTrim(route, nan, false), {0.0, false, false, false});
}

TEST_F(BandTrimGlidesTest, StepsSkipUnknownRoutesDropBandsBeyondTheRecordAndRefuseBadTimeSteps) {
    // Band 9 is valid for now; the record is cut to five bands further down, while this glide is
    // still pending.
    requestBand(9, 3.0);
    const support::Uuid other = support::Uuid::random();
    glides.requestBandGain(other, 0, 5.0, true, true, 0.0);

    for (double dt : {nan, -0.1, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(dt);
        EXPECT_TRUE(advance(dt).empty());
    }
    EXPECT_TRUE(advance(tickSeconds, nan).empty());
    // The refused steps changed nothing, and the glides stay pending for the valid tick that
    // follows.
    EXPECT_TRUE(chainBands.empty());

    record.bandGainsDb.resize(5);
    const auto steps = advance();
    ASSERT_EQ(steps.size(), 1u);  // the other route has no record: left as it is
    EXPECT_TRUE(steps[0].chainBands.empty());
    EXPECT_TRUE(steps[0].recordBands.empty());
    EXPECT_TRUE(glides.hasPendingGlides());
    glides.dropRoute(other);
    // Dropping the other route leaves nothing pending, which shows that the tick above had already
    // discarded the glide for band 9.
    EXPECT_FALSE(glides.hasPendingGlides());
}

TEST_F(BandTrimGlidesTest, LandingPutsEveryTargetIntoChainAndRecord) {
    requestBand(2, 5.0);
    requestBand(8, -4.0);
    glides.requestTrim(route, -3.0, true);
    advance();
    // Landing needs no elapsed time. The count of 8 admits bands 0 to 7, so the target for band 8
    // is left out of both lists and discarded.
    const auto landed = glides.landRoute(route, 8);
    EXPECT_EQ(landed.chainBands, (std::vector<BandValue>{{2, 5.0}}));
    EXPECT_EQ(landed.recordBands, landed.chainBands);
    EXPECT_EQ(landed.chainTrimDb, -3.0);
    EXPECT_EQ(landed.recordTrimDb, -3.0);
    EXPECT_FALSE(glides.hasPendingGlides());
    // Nothing of the old glide survives: a new one starts from the record again.
    apply(landed);
    // The record now holds 5.0, so the same request is a no-op; a leftover chain position would
    // have started a glide.
    expectOutcome(requestBand(2, 5.0), {5.0, false, false, false});
}

}  // namespace
}  // namespace sorvane
