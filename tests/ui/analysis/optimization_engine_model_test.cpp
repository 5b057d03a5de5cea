// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/analysis/optimization_engine_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/support/settings_registry.h"

namespace sorvane {
namespace {

using Interval = OptimizationInterval;

// Checks the optimizer's schedule: what is read from user defaults, when a run is due, and what a
// run passes to the route store and records afterwards. The fake store notes each cutoff and
// returns whatever report the test has set, so nothing is really removed. Time comes from the
// fixture's now through a lambda, which lets a test move the clock between runs or in the middle
// of one. The table tests give each case its own defaults, so no case sees values stored by
// another.
constexpr double kDay = 86400.0;
const support::Date kNow = support::Date::fromUnixSeconds(1'800'000'000.0);

// A route store that records each sweep's cutoff and answers with a preset report.
class FakeRouteStore final : public RouteStoreOptimization {
public:
    // The cutoff is noted before the hook runs, so a nested sweep started from the hook would show
    // up as a second entry.
    OptimizationReport runOptimizationSweep(std::optional<support::Date> cutoff) override {
        cutoffs.push_back(cutoff);
        if (duringSweep) duringSweep();
        return report;
    }
    OptimizationSummary optimizationSummary() override { return {}; }

    OptimizationReport report;
    std::vector<std::optional<support::Date>> cutoffs;
    std::function<void()> duringSweep;
};

class OptimizationEngineModelTest : public ::testing::Test {
protected:
    OptimizationEngineModel makeModel() {
        // The model is a QObject and cannot be moved, so it has to be built in the return
        // statement itself; returning a named local would not compile.
        return OptimizationEngineModel(defaults, [this] { return now; });
    }

    support::UserDefaults defaults;
    support::Date now = kNow;
    FakeRouteStore store;
};

TEST_F(OptimizationEngineModelTest, ReadsTheScheduleBackAndTreatsBadValuesAsUnset) {
    struct Case {
        std::optional<std::string> interval;
        std::optional<double> lastRun;
        Interval expectedInterval;
        std::optional<support::Date> expectedLastRun;
    };
    // Interval names must match exactly, so Daily with a capital and the unknown weekly both read
    // as off. A last run of zero or less counts as never having run.
    const Case cases[] = {
        {std::nullopt, std::nullopt, Interval::off, std::nullopt},
        {"daily", 1000.0, Interval::daily, support::Date::fromUnixSeconds(1000.0)},
        {"everyThreeDays", 0.0, Interval::everyThreeDays, std::nullopt},
        {"Daily", -5.0, Interval::off, std::nullopt},
        {"weekly", std::nullopt, Interval::off, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.interval) + ", " + ::testing::PrintToString(c.lastRun));
        support::UserDefaults stored;
        if (c.interval) stored.set(settings::optimizerInterval.key, *c.interval);
        if (c.lastRun) stored.set(settings::optimizerLastRunAt.key, *c.lastRun);
        const OptimizationEngineModel model(stored);
        EXPECT_EQ(model.interval(), c.expectedInterval);
        EXPECT_EQ(model.lastRunAt(), c.expectedLastRun);
        // Reading must not correct the stored value: weekly stays stored, and a missing key stays
        // missing.
        EXPECT_EQ(stored.get<std::string>(settings::optimizerInterval.key), c.interval);
    }
}

TEST_F(OptimizationEngineModelTest, IsDueOnceTheIntervalHasFullyPassed) {
    struct Case {
        Interval interval;
        std::optional<double> secondsSinceLastRun;
        bool due;
    };
    // Off is not due even without a last run, while a schedule that has never run is due at once.
    // The limit itself counts: daily is due after 86400 seconds but not after 86399. A negative
    // age puts the last run in the future, which is not due.
    const Case cases[] = {
        {Interval::off, std::nullopt, false},
        {Interval::off, 30 * kDay, false},
        {Interval::daily, std::nullopt, true},
        {Interval::daily, kDay, true},
        {Interval::daily, kDay - 1, false},
        {Interval::everyTwoDays, 2 * kDay, true},
        {Interval::everyTwoDays, 2 * kDay - 1, false},
        {Interval::everyThreeDays, 3 * kDay, true},
        {Interval::everyThreeDays, 3 * kDay - 1, false},
        {Interval::daily, -2 * kDay, false},
    };
    for (const Case& c : cases) {
        support::UserDefaults stored;
        stored.set(settings::optimizerInterval.key, std::string(rawValue(c.interval)));
        if (c.secondsSinceLastRun) {
            stored.set(settings::optimizerLastRunAt.key, kNow.unixSeconds() - *c.secondsSinceLastRun);
        }
        const OptimizationEngineModel model(stored);
        EXPECT_EQ(model.isDue(kNow), c.due) << rawValue(c.interval) << " " << c.secondsSinceLastRun.value_or(-1);
    }
}

TEST_F(OptimizationEngineModelTest, ChangingTheIntervalWritesItOnceAndSurvivesARestart) {
    auto model = makeModel();
    int notified = 0;
    QObject::connect(&model, &OptimizationEngineModel::intervalChanged, [&] { ++notified; });
    // Off is already in force, so setting it writes no key. Of the two equal calls that follow,
    // only the first notifies.
    model.setInterval(Interval::off);
    EXPECT_FALSE(defaults.contains(settings::optimizerInterval.key));
    model.setInterval(Interval::everyTwoDays);
    model.setInterval(Interval::everyTwoDays);
    EXPECT_EQ(defaults.get<std::string>(settings::optimizerInterval.key), "everyTwoDays");
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(makeModel().interval(), Interval::everyTwoDays);
}

TEST_F(OptimizationEngineModelTest, ARunSweepsWithTheScheduleCutoffAndRecordsItsEnd) {
    struct Case {
        Interval interval;
        double cutoffDays;
    };
    // The cutoff lies as many days back as the interval, so daily passes kNow minus 86400 seconds.
    // With the schedule off, a manual run uses three days.
    for (const Case& c : {Case{Interval::off, 3}, Case{Interval::daily, 1}, Case{Interval::everyTwoDays, 2},
                          Case{Interval::everyThreeDays, 3}}) {
        support::UserDefaults stored;
        FakeRouteStore sweeps;
        OptimizationEngineModel model(stored, [this] { return now; });
        model.setInterval(c.interval);
        model.runManual(sweeps);
        ASSERT_EQ(sweeps.cutoffs.size(), 1u);
        EXPECT_EQ(sweeps.cutoffs[0], kNow.adding(-c.cutoffDays * kDay)) << rawValue(c.interval);
        EXPECT_EQ(stored.get<double>(settings::optimizerLastRunAt.key), kNow.unixSeconds());
        EXPECT_EQ(model.lastRunAt(), kNow);
        EXPECT_EQ(model.lastReport(), sweeps.report);
        EXPECT_FALSE(model.isRunning());
        // The last run is zero seconds old, so switching to another interval must not make a run
        // due.
        for (const Interval any : allOptimizationIntervals) {
            model.setInterval(any);
            EXPECT_FALSE(model.isDue(kNow));
        }
    }
}

TEST_F(OptimizationEngineModelTest, RunsAtLaunchOnlyWhenDue) {
    auto model = makeModel();
    // The schedule starts as off, so this launch sweeps nothing. Under daily the next launch
    // sweeps and records its time, which holds back the one right after it until a full day has
    // passed.
    model.runIfDueAtLaunch(store);
    EXPECT_TRUE(store.cutoffs.empty());
    model.setInterval(Interval::daily);
    model.runIfDueAtLaunch(store);
    model.runIfDueAtLaunch(store);
    EXPECT_EQ(store.cutoffs.size(), 1u);
    now = kNow.adding(kDay);
    model.runIfDueAtLaunch(store);
    EXPECT_EQ(store.cutoffs.size(), 2u);
}

TEST_F(OptimizationEngineModelTest, RecommendsARestartAfterAnyRemovalAndKeepsItUntilCleared) {
    auto model = makeModel();
    model.runManual(store);
    EXPECT_FALSE(model.recommendsRestart());

    // One removed item is enough to recommend a restart.
    store.report.brokenLayoutsRemoved = 1;
    model.runManual(store);
    EXPECT_TRUE(model.recommendsRestart());

    // A later run that removes nothing must not withdraw the recommendation, because the earlier
    // removal still calls for a restart.
    store.report = {};
    model.runManual(store);
    EXPECT_TRUE(model.recommendsRestart());

    model.setRecommendsRestart(false);
    // Counts nested under song matter as much as the top-level ones.
    store.report.song.incompleteRemoved = 2;
    model.runManual(store);
    EXPECT_TRUE(model.recommendsRestart());
}

TEST_F(OptimizationEngineModelTest, ARunStartedDuringARunDoesNothing) {
    auto model = makeModel();
    bool runningDuringSweep = false;
    // The hook moves the clock on by 60 seconds and then starts a run from inside the sweep. That
    // call must return before it reaches the store, or it would enter this hook again without end.
    store.duringSweep = [&] {
        runningDuringSweep = model.isRunning();
        now = kNow.adding(60);
        model.runManual(store);
    };
    model.runManual(store);
    EXPECT_TRUE(runningDuringSweep);
    EXPECT_EQ(store.cutoffs.size(), 1u);
    // The time is taken when the sweep ends, 60 seconds after it began.
    EXPECT_EQ(model.lastRunAt(), kNow.adding(60));
    EXPECT_FALSE(model.isRunning());
}

}  // namespace
}  // namespace sorvane
