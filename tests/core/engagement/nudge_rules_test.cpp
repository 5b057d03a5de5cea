// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engagement/nudge_rules.h"

#include <gtest/gtest.h>

#include "core/engagement/weekly_recap.h"

namespace sorvane {
namespace {

// Checks which nudge NudgeRules::candidate picks for a given state, list of routes, headphone flag
// and login flag, and also the pruning of old impressions and the figures of the weekly recap. The
// first table uses states in which several rules hold at once, which pins down their order. The
// second puts each counting rule one below its count and at it, with the competing rules kept
// quiet. States and routes come from small helpers and are then varied by copying, so a row
// differs from its neighbour in few respects.
AppRoute route(RouteKind kind, RouteActivationMode mode = RouteActivationMode::off) {
    AppRoute made(support::Uuid::random(), "org.example.App", "App", std::nullopt, std::nullopt);
    made.kind = kind;
    made.activationMode = mode;
    return made;
}

// Adds the days from 1 March on, so 3 gives 2026-03-01 to 2026-03-03. The count must stay below
// 10, because the zero is part of the prefix and 10 would give "2026-03-010".
RetentionStateV1 withValueDays(int count) {
    RetentionStateV1 state;
    for (int i = 1; i <= count; ++i) state.valueDays.insert("2026-03-0" + std::to_string(i));
    return state;
}

TEST(NudgeRulesTest, TheFirstRuleThatHoldsWins) {
    AppRoute tuned = route(RouteKind::appTap, RouteActivationMode::on);
    tuned.selectedGenre = GenrePreset::rock;
    // Each route starts as a copy of the one before: this one stays tuned and on and gains a
    // correction, and the next changes only its mode. That closes the tuning rule, then the
    // correction rule, and leaves the later ones to answer.
    AppRoute corrected = tuned;
    corrected.correctionProfileID = "profile";
    AppRoute automatic = corrected;
    automatic.activationMode = RouteActivationMode::automatic;

    // This state is also activated and has three value days, so the activation rule holds too.
    // Getting the feedback nudge shows that failed starts are looked at first.
    RetentionStateV1 failing = withValueDays(3);
    failing.routeStartFailureCount = 3;
    failing.activatedAt = support::Date();
    RetentionStateV1 activated = withValueDays(3);
    activated.activatedAt = support::Date();
    RetentionStateV1 appDays = withValueDays(3);
    // Only two of the three value days belong to application routes, which is enough for the Auto
    // rule.
    appDays.appRouteValueDays = {"2026-03-01", "2026-03-02"};

    struct Case {
        const char* name;
        RetentionStateV1 state;
        std::vector<AppRoute> routes;
        bool headphones;
        bool loginEnabled;
        std::optional<RetentionNudge> expected;
    };
    // The activated row has an untuned route, headphones and three days, so the tuning and
    // correction rules would hold as well if activation did not come first. An empty list of
    // routes gives no tuning nudge, yet with headphones the correction nudge still appears.
    const Case cases[] = {
        {"failures", failing, {route(RouteKind::appTap)}, true, false, RetentionNudge::feedback},
        {"activated", activated, {route(RouteKind::appTap)}, true, false, RetentionNudge::activationSuccess},
        {"player only, flat",
         withValueDays(2),
         {route(RouteKind::localPlayer)},
         false,
         false,
         RetentionNudge::tryTuning},
        {"no routes", withValueDays(2), {}, false, false, std::nullopt},
        {"headphones, no routes", withValueDays(3), {}, true, false, RetentionNudge::addCorrection},
        {"tuned, no headphones", withValueDays(3), {tuned}, false, false, std::nullopt},
        {"app route on", appDays, {corrected}, true, false, RetentionNudge::enableAuto},
        {"player on is not enough",
         appDays,
         {[&] {
             // Only the kind differs from the row above, so the missing nudge is due to the route
             // being a player, not to its mode or the stored days.
             AppRoute player = corrected;
             player.kind = RouteKind::localPlayer;
             return player;
         }()},
         true,
         false,
         std::nullopt},
        {"auto route, login off", withValueDays(3), {automatic}, true, false, RetentionNudge::launchAtLogin},
        {"auto route, login on", withValueDays(3), {automatic}, true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NudgeRules::candidate(c.state, c.routes, c.headphones, c.loginEnabled), c.expected) << c.name;
    }
}

// Each counting rule, one short of its count and at it: three failed starts, two value days for
// tuning, three for correction and the login item, two application-route value days for Auto.
TEST(NudgeRulesTest, EachCountingRuleHoldsFromItsCountOn) {
    // No genre is chosen, which is what keeps the tuning rule open. The two routes below have one,
    // so tuning cannot hide the Auto and login item rules.
    AppRoute flat = route(RouteKind::appTap);
    AppRoute tunedOn = route(RouteKind::appTap, RouteActivationMode::on);
    tunedOn.selectedGenre = GenrePreset::rock;
    AppRoute tunedAuto = route(RouteKind::appTap, RouteActivationMode::automatic);
    tunedAuto.selectedGenre = GenrePreset::rock;
    // No value days are set here, so with two failures no other rule can answer in place of the
    // feedback rule.
    auto failing = [](std::int64_t failures) {
        RetentionStateV1 state;
        state.routeStartFailureCount = failures;
        return state;
    };
    // Every value day is also an application-route day, so one number moves both counts.
    auto appDays = [](int count) {
        RetentionStateV1 state = withValueDays(count);
        state.appRouteValueDays = state.valueDays;
        return state;
    };

    struct Case {
        const char* name;
        RetentionStateV1 state;
        std::vector<AppRoute> routes;
        bool headphones;
        std::optional<RetentionNudge> expected;
    };
    const Case cases[] = {
        {"2 failed starts", failing(2), {flat}, false, std::nullopt},
        {"3 failed starts", failing(3), {flat}, false, RetentionNudge::feedback},
        {"tuning, 1 day", withValueDays(1), {flat}, false, std::nullopt},
        {"tuning, 2 days", withValueDays(2), {flat}, false, RetentionNudge::tryTuning},
        {"correction, 2 days", withValueDays(2), {}, true, std::nullopt},
        {"correction, 3 days", withValueDays(3), {}, true, RetentionNudge::addCorrection},
        {"Auto, 1 app day", appDays(1), {tunedOn}, false, std::nullopt},
        {"Auto, 2 app days", appDays(2), {tunedOn}, false, RetentionNudge::enableAuto},
        {"login item, 2 days", withValueDays(2), {tunedAuto}, false, std::nullopt},
        {"login item, 3 days", withValueDays(3), {tunedAuto}, false, RetentionNudge::launchAtLogin},
    };
    for (const Case& c : cases) {
        // The login item is passed as disabled throughout; enabled, it would silence the last rule
        // even at three days. Headphones are on only in the correction rows, so that rule stays
        // out of the others.
        EXPECT_EQ(NudgeRules::candidate(c.state, c.routes, c.headphones, false), c.expected) << c.name;
    }
}

TEST(NudgeRulesTest, ImpressionsOlderThanSevenDaysArePruned) {
    support::Date now(1000000);
    RetentionStateV1 state;
    // Seven days are 604800 s: the date one second older goes, the one exactly on the limit stays,
    // and a date ahead of now is kept too.
    state.nudgeImpressions = {now.adding(-604801), now.adding(-604800), now.adding(10)};
    NudgeRules::pruneImpressions(state, now);
    EXPECT_EQ(state.nudgeImpressions, (std::vector<support::Date>{now.adding(-604800), now.adding(10)}));
}

TEST(WeeklyRecapTest, CountsValueDaysOfTheLastWeekAndRoundsMinutes) {
    LocalCalendar calendar("UTC");
    RetentionStateV1 state;
    // With now at midnight on 10 March the window reaches back to midnight on 3 March, so the four
    // readable keys count, even the one for the following day. At noon it starts twelve hours
    // later and 3 March, taken from its midnight, drops out, leaving three. The unreadable key
    // adds nothing.
    state.valueDays = {"2026-03-10", "2026-03-04", "2026-03-03", "2026-03-11", "bad-key"};
    state.featuresUsed = {RetentionFeature::genre, RetentionFeature::preset};
    state.lastRestoredRouteCount = 4;
    EXPECT_EQ(WeeklyRecap::of(state, *parseIsoDateTime("2026-03-10T12:00:00Z"), calendar).listeningDays, 3);
    EXPECT_EQ(WeeklyRecap::of(state, *parseIsoDateTime("2026-03-10T00:00:00Z"), calendar).listeningDays, 4);
    // Minutes are rounded to the nearest, halves upwards: 89 / 60 is 1.48 and gives 1, 90 / 60 is
    // 1.5 and gives 2. The 30 s row rules out rounding halves to even, which would turn 0.5 into
    // 0.
    for (auto [seconds, minutes] : {std::pair{89.0, 1}, {90.0, 2}, {29.0, 0}, {30.0, 1}}) {
        SCOPED_TRACE(std::to_string(seconds) + " s tuned");
        state.localTunedSeconds = seconds;
        WeeklyRecap recap = WeeklyRecap::of(state, support::Date(), calendar);
        EXPECT_EQ(recap.tunedMinutes, minutes);
        EXPECT_EQ(recap.restoredRoutes, 4);
        EXPECT_EQ(recap.featuresUsed, 2);
    }
}

}  // namespace
}  // namespace sorvane
