// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/optimization_sweep.h"

#include <gtest/gtest.h>

#include "core/support/settings_registry.h"

namespace sorvane {
namespace {

// Tests the sweep that clears out useless song memories and desk layouts. summary() counts what is
// there without changing it, while run() removes from both stores and reports what went. A layout
// counts as broken when its name is blank or it has no routes, but one owned by a place is left
// out of both the counting and the removal. The helpers build layouts and songs in each of these
// states.
DeskLayout layoutNamed(const std::string& name, int routes, std::optional<support::Uuid> owner = std::nullopt) {
    DeskLayout layout;
    layout.id = support::Uuid::random();
    layout.name = name;
    layout.ownerPlaceID = owner;
    for (int i = 0; i < routes; ++i) {
        layout.routes.emplace_back(support::Uuid::random(), "org.videolan.VLC", "VLC", std::nullopt, std::nullopt);
    }
    return layout;
}

SongMemoryAuditEntry songOfHealth(SongMemoryHealth health) {
    SongMemoryAuditEntry entry;
    entry.health = health;
    return entry;
}

TEST(OptimizationSweepTest, SummaryCountsSongsByHealthAndOnlyTheUsersOwnLayouts) {
    EXPECT_EQ(OptimizationSweep::summary({}, {}), OptimizationSummary{});

    const support::Uuid place = support::Uuid::random();
    const std::vector<DeskLayout> layouts{layoutNamed("Gym", 1), layoutNamed(" \n\t", 2), layoutNamed("Empty", 0),
                                          layoutNamed("Home default", 0, place), layoutNamed("", 1, place)};
    const std::vector<SongMemoryAuditEntry> audit{
        songOfHealth(SongMemoryHealth::healthy), songOfHealth(SongMemoryHealth::healthy),
        songOfHealth(SongMemoryHealth::incomplete), songOfHealth(SongMemoryHealth::broken)};
    const OptimizationSummary summary = OptimizationSweep::summary(audit, layouts);
    // Two healthy songs, one incomplete and one broken make four. Of the three layouts without an
    // owner, the blank-named one and the one without routes are broken. The two place layouts add
    // nothing.
    EXPECT_EQ(summary, (OptimizationSummary{2, 1, 1, 2, 4, 3}));
    EXPECT_TRUE(summary.hasWorkToDo());
    // With the third and fourth counts at zero there is no work, even though the second is 5.
    EXPECT_FALSE((OptimizationSummary{5, 5, 0, 0, 10, 3}).hasWorkToDo());
}

TEST(OptimizationSweepTest, ReportTotalsEveryRemoval) {
    OptimizationReport report;
    report.song.brokenRemoved = 2;
    report.song.incompleteRemoved = 3;
    report.song.brokenKept = 7;
    report.brokenLayoutsRemoved = 1;
    // 2 + 3 + 1 = 6; the 7 broken songs that were kept are not removals.
    EXPECT_EQ(report.totalRemoved(), 6);
}

// Holds the stores that a sweep works on. defaults must be declared before layouts, which is
// constructed from it, because members are initialised in order of declaration. The fixed
// finishing time lets whole reports be compared for equality.
struct OptimizationSweepRunTest : ::testing::Test {
    support::UserDefaults defaults;
    LayoutStore layouts{defaults};
    SongMemoryStore songs{{}, 100};
    const support::Date finished{9000.0};
    int layoutWrites = 0;

    void SetUp() override {
        // Counts each change to the saved layouts' key, so a test can tell one combined write from
        // one write per removed layout.
        defaults.observe(std::string(settings::savedLayouts.key), [this](const std::string&) { ++layoutWrites; });
    }

    // A song that was played for 10 s of its 200 and stays incomplete.
    void recordIncomplete(const std::string& key, double playedAt) {
        songs.record(key, std::vector<double>(10, 0.0), std::vector<double>(10, 0.0), std::nullopt, std::nullopt, 200.0,
                     support::Date(playedAt));
    }

    OptimizationSweep::Result run(std::optional<support::Date> cutoff, const std::set<std::string>& protecting = {},
                                  std::optional<support::Uuid> active = std::nullopt) {
        // The clock is passed in as a function, so the report carries the fixed time instead of
        // the real one.
        return OptimizationSweep::run(songs, layouts, protecting, cutoff, active, [this] { return finished; });
    }
};

TEST_F(OptimizationSweepRunTest, BrokenUserLayoutsGoInOneWriteLikeDeletedOnesAndPlaceDefaultsStay) {
    const support::Uuid place = support::Uuid::random();
    const DeskLayout blank = layoutNamed(" \n", 1);
    const DeskLayout empty = layoutNamed("Empty", 0);
    const DeskLayout placeDefault = layoutNamed("Home default", 0, place);
    for (const DeskLayout& layout : {layoutNamed("Gym", 1), blank, empty, placeDefault}) layouts.save(layout);
    // The four saves above were counted as well, so the counter restarts to leave just the sweep's
    // own writes.
    layoutWrites = 0;

    // The active layout is one of the broken ones, so the result has to say that it went.
    const auto result = run(std::nullopt, {}, empty.id);
    // The place default has no routes either, but its owner protects it, so two layouts go and not
    // three.
    EXPECT_EQ(result.report.brokenLayoutsRemoved, 2);
    EXPECT_EQ(result.report.finishedAt, finished);
    EXPECT_EQ(layoutWrites, 1);
    EXPECT_EQ(std::set(result.removedLayoutIDs.begin(), result.removedLayoutIDs.end()),
              (std::set<support::Uuid>{blank.id, empty.id}));
    EXPECT_TRUE(result.removedActiveLayout);
    ASSERT_EQ(layouts.layouts().size(), 2u);
    EXPECT_TRUE(layouts.layout(placeDefault.id));

    // A second sweep finds nothing broken, so it must not write, and the active layout is still
    // there.
    const auto again = run(std::nullopt, {}, placeDefault.id);
    EXPECT_EQ(again.report, (OptimizationReport{{}, 0, finished}));
    EXPECT_FALSE(again.removedActiveLayout);
    EXPECT_EQ(layoutWrites, 1);
}

TEST_F(OptimizationSweepRunTest, IncompleteSongsGoOnlyBeforeACutoffAndNeverWhileBeingLearned) {
    recordIncomplete("a", 100.0);
    recordIncomplete("b", 100.0);
    recordIncomplete("late", 5000.0);

    // Without a cutoff no incomplete song is old enough to go, so all three are spared.
    EXPECT_EQ(run(std::nullopt).report.song.incompleteSpared, 3);

    // "a" was last played at 100, before the cutoff of 1000, and goes. "b" is just as old but
    // protected, and "late" was played after the cutoff, which makes two spared.
    const auto result = run(support::Date(1000.0), {"b"});
    EXPECT_EQ(result.report.song.incompleteRemoved, 1);
    EXPECT_EQ(result.report.song.incompleteSpared, 2);
    EXPECT_EQ(result.report.totalRemoved(), 1);
    EXPECT_FALSE(songs.memory("a"));
    EXPECT_TRUE(songs.memory("b"));
}

}  // namespace
}  // namespace sorvane
