// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engagement/listening_activity_accumulator.h"

#include <cmath>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Feeds single ticks of listening time to the accumulator and checks both the update each tick
// returns and the retention state it leaves behind. The tests go through tick(), which hands the
// fixture's one state to consume(); because consume() changes that state in place, seconds add up
// from call to call and the order of ticks within a test matters. GoogleTest builds a new fixture
// for each test, so totals start from a fresh state. Loops that need independent cases assign a
// fresh state themselves.
class AccumulatorTest : public ::testing::Test {
protected:
    // The time of the tick is given in seconds from noon, so a negative value reaches back into
    // earlier days. By default only the application signal is on.
    ListeningActivityUpdate tick(double elapsed, bool app = true, bool player = false, double at = 0) {
        return ListeningActivityAccumulator::consume(state, noon.adding(at), elapsed, app, player, calendar);
    }

    LocalCalendar calendar{"UTC"};
    // Has to stand before the state, since members are initialised in declaration order and the
    // state is built from this date.
    support::Date noon = *parseIsoDateTime("2026-03-01T12:00:00Z");
    RetentionStateV1 state = RetentionStateV1::fresh(noon, support::Uuid());
};

TEST_F(AccumulatorTest, TicksWithoutTimeOrSignalChangeNothing) {
    const RetentionStateV1 before = state;
    // NaN compares false with everything, so a guard written as "elapsed <= 0" would let it
    // through and spoil the totals.
    for (double elapsed : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(elapsed);
        EXPECT_FALSE(tick(elapsed).any());
    }
    EXPECT_FALSE(tick(10, false, false).any());
    EXPECT_EQ(state, before);
}

TEST_F(AccumulatorTest, OneLongTickReachesEveryMilestoneAtOnce) {
    ListeningActivityUpdate update = tick(300);
    EXPECT_TRUE(update.firstSignal && update.consentEligible && update.activated && update.completedValueDay);
    EXPECT_EQ(state.firstSignalAt, noon);
    EXPECT_EQ(state.activatedAt, noon);
    EXPECT_EQ(state.lastValueAt, noon);
    EXPECT_EQ(state.valueDays, std::set<std::string>{"2026-03-01"});
    EXPECT_EQ(state.appRouteValueDays, std::set<std::string>{"2026-03-01"});
    EXPECT_TRUE(state.playerValueDays.empty());
    // The day is already in the set, so second 301 must not report it as completed again.
    EXPECT_FALSE(tick(1).completedValueDay);
}

TEST_F(AccumulatorTest, ActivationNeedsFiveMinutesOrOneWithAConfigurationChange) {
    EXPECT_FALSE(tick(59.9).activated);
    // The total is now about 60 s, enough only with a configuration change. The next tick goes
    // past 60 s, so rounding in 59.9 + 0.1 cannot decide the result.
    EXPECT_FALSE(tick(0.1).activated);
    state.configurationChanged = true;
    EXPECT_TRUE(tick(0.1).activated);
}

// Activation and the value day come with the tick that brings the total to five minutes, or to one
// minute for activation once the user has changed the configuration.
TEST_F(AccumulatorTest, ActivationAndTheValueDayComeExactlyAtTheirThresholds) {
    struct Case {
        double seconds;
        bool configurationChanged;
        bool activated;
        bool valueDay;
    };
    const Case cases[] = {
        {299.9, false, false, false}, {300, false, true, true}, {300.1, false, true, true},
        {59.9, true, false, false},   {60, true, true, false},  {60.1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s, configuration changed: " << c.configurationChanged);
        state = RetentionStateV1::fresh(noon, support::Uuid());
        state.configurationChanged = c.configurationChanged;
        // Splits the time so that the second tick does the crossing: 300 s becomes 270 s and then
        // 30 s. The update checked below is that of the second tick alone.
        tick(c.seconds - 30);
        ListeningActivityUpdate update = tick(30, true, false, 1);
        EXPECT_EQ(update.activated, c.activated);
        EXPECT_EQ(state.activatedAt.has_value(), c.activated);
        EXPECT_EQ(update.completedValueDay, c.valueDay);
        EXPECT_EQ(state.valueDays.size(), c.valueDay ? 1u : 0u);
    }
}

// A day's own listening makes it a value day, whatever earlier days held.
TEST_F(AccumulatorTest, AValueDayCountsOnlyTheListeningOfThatDay) {
    for (auto [today, valueDay] : {std::pair{299.9, false}, {300.0, true}}) {
        SCOPED_TRACE(::testing::Message() << today << " s today");
        state = RetentionStateV1::fresh(noon, support::Uuid());
        // Ten minutes a day earlier complete 28 February. If they leaked into 1 March, 299.9 s
        // would already be enough there.
        tick(600, true, false, -86400);
        ASSERT_EQ(state.valueDays.size(), 1u);
        EXPECT_EQ(tick(today).completedValueDay, valueDay);
        EXPECT_EQ(state.valueDays.size(), valueDay ? 2u : 1u);
    }
}

TEST_F(AccumulatorTest, ConsentEligibilityNeedsAnOpenQuestion) {
    EXPECT_FALSE(tick(59).consentEligible);
    EXPECT_TRUE(tick(1).consentEligible);
    // Unlike a completed value day, eligibility is reported again on later ticks, until the prompt
    // is suppressed.
    EXPECT_TRUE(tick(1).consentEligible);
    state.consentPromptSuppressed = true;
    EXPECT_FALSE(tick(1).consentEligible);
}

TEST_F(AccumulatorTest, APlayerOnlyTickCountsTheValueDayForThePlayerAlone) {
    // Both sources add to one daily total, 200 + 100 = 300 s, but the day is credited to the
    // source of the tick that crosses the threshold.
    tick(200, true, false);
    EXPECT_TRUE(tick(100, false, true).completedValueDay);
    EXPECT_EQ(state.playerValueDays, std::set<std::string>{"2026-03-01"});
    EXPECT_TRUE(state.appRouteValueDays.empty());
    EXPECT_EQ(ListeningActivityAccumulator::tickSource(false, true), RetentionRouteKind::player);
    EXPECT_EQ(ListeningActivityAccumulator::tickSource(true, true), RetentionRouteKind::app);
}

TEST_F(AccumulatorTest, EachTickCountsForTheDayOfItsOwnTime) {
    // These ticks fall at 23:54 and at 00:06 the next day. Put together, their 400 s would make a
    // value day; kept apart, neither day reaches 300 s.
    tick(200, true, false, 11.9 * 3600);
    tick(200, true, false, 12.1 * 3600);
    EXPECT_EQ(state.dailySignalSeconds.size(), 2u);
    EXPECT_TRUE(state.valueDays.empty());
}

}  // namespace
}  // namespace sorvane
