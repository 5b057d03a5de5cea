// SPDX-License-Identifier: GPL-3.0-or-later
// The optimizer console's texts and states: the readout lines and statistic rows with their
// colours, the coverage note, the schedule menu, the run button and restart notice around a sweep,
// and a relaunch that could not start.
#include <gtest/gtest.h>

#include <QVariantMap>

#include "store/route_store_fixture.h"
#include "ui/editor/optimizer_console_model.h"

namespace sorvane::testing {
namespace {

// Label, value and tone of each readout line, as one text per line.
QStringList describe(const QVariantList& lines, const char* valueKey) {
    // The key is a parameter because readoutLines() keeps its number text under "value" and
    // statRows() under "count". A key the map lacks reads as empty text, so a renamed key shows up
    // as a failed comparison.
    QStringList texts;
    for (const QVariant& line : lines) {
        const QVariantMap map = line.toMap();
        texts << map.value("label").toString() + " = " + map.value(valueKey).toString() + " (" +
                     map.value("tone").toString() + ")";
    }
    return texts;
}

TEST(OptimizerConsoleTextsTest, ReadoutShowsCountsWithBrokenOnesInOrangeAndLayoutsOnlyWhenSaved) {
    // An empty summary still gives four lines. The layouts line is left out because totalLayouts
    // is zero, and a broken count of zero keeps the secondary tone.
    EXPECT_EQ(describe(OptimizerConsoleModel::readoutLines({}), "value"),
              (QStringList{"songs = 0 tracked (primary)", "optimised = 0 (accent)", "learning = 0 (secondary)",
                           "broken = 0 (secondary)"}));

    // Only the songs have a broken entry here, so the tone has to be chosen per line: "broken = 1"
    // turns to warning while "0 broken / 4" stays secondary.
    const OptimizationSummary summary{
        .optimised = 12, .learning = 3, .brokenSongs = 1, .brokenLayouts = 0, .totalSongs = 16, .totalLayouts = 4};
    EXPECT_EQ(describe(OptimizerConsoleModel::readoutLines(summary), "value"),
              (QStringList{"songs = 16 tracked (primary)", "optimised = 12 (accent)", "learning = 3 (secondary)",
                           "broken = 1 (warning)", "layouts = 0 broken / 4 (secondary)"}));
    EXPECT_EQ(describe(OptimizerConsoleModel::statRows(summary), "count"),
              (QStringList{"Fully optimised = 12 (accent)", "Still learning = 3 (secondary)",
                           "Broken / outdated = 1 (warning)", "Saved layouts = 4 (secondary)",
                           "Broken layouts = 0 (secondary)"}));

    // The other way round: no song is broken but two of five layouts are. last() works because the
    // layouts line closes the list when it is present.
    const OptimizationSummary brokenLayout{.brokenLayouts = 2, .totalLayouts = 5};
    EXPECT_EQ(describe(OptimizerConsoleModel::readoutLines(brokenLayout), "value").last(),
              "layouts = 2 broken / 5 (warning)");
}

TEST(OptimizerConsoleTextsTest, CoverageNoteDependsOnWhetherAnySongIsTracked) {
    // Only the opening words are compared, which leaves the rest of each note free to change.
    EXPECT_TRUE(OptimizerConsoleModel::coverageNote({}).startsWith("No songs learned yet."));
    EXPECT_TRUE(OptimizerConsoleModel::coverageNote({.learning = 1, .totalSongs = 1}).startsWith("Titles are never"));
}

// A sweep target that removes what it is told to.
class SweepTarget final : public RouteStoreOptimization {
public:
    // The date is ignored and the stored report is returned as it is, so a test decides how much a
    // sweep "removed" by filling in report first.
    OptimizationReport runOptimizationSweep(std::optional<support::Date>) override { return report; }
    OptimizationSummary optimizationSummary() override { return {}; }
    OptimizationReport report;
};

class OptimizerConsoleModelTest : public RouteStoreFixture {
protected:
    void SetUp() override {
        // The store has to exist before the console is given its pointer. The member order matters
        // as well: settings comes before the engine built from it, and console is last, so it is
        // destroyed while the store and the engine it points to are still there.
        store = makeStore();
        console.setStore(store.get());
        console.setOptimizer(&engine);
    }

    std::unique_ptr<RouteStore> store;
    support::UserDefaults settings;
    OptimizationEngineModel engine{settings};
    OptimizerConsoleModel console;
};

TEST_F(OptimizerConsoleModelTest, ScheduleMenuMarksTheCurrentIntervalAndChoosingOneRunsNoSweep) {
    EXPECT_EQ(console.intervalLabel(), "MANUAL");
    // An interval is chosen by its identifier, while the menu and intervalLabel() show the label,
    // here "2 DAYS".
    console.chooseInterval("everyTwoDays");
    EXPECT_EQ(console.intervalLabel(), "2 DAYS");
    // Every marked label is collected, not just the first, so a second marked interval would fail
    // the comparison.
    QStringList marked;
    for (const QVariant& item : console.intervals())
        if (item.toMap().value("isCurrent").toBool()) marked << item.toMap().value("label").toString();
    EXPECT_EQ(marked, QStringList{"2 DAYS"});
    EXPECT_FALSE(engine.lastRunAt().has_value());
}

TEST_F(OptimizerConsoleModelTest, ASweepThatRemovedNothingKeepsTheRunButton) {
    EXPECT_EQ(console.runLabel(), "RUN SWEEP");
    // This sweep goes through the fixture's own store and clears nothing. The run is still
    // recorded in lastRunAt(), so the notice must depend on what was removed and not on whether a
    // sweep ran.
    console.runSweep();
    EXPECT_TRUE(engine.lastRunAt().has_value());
    EXPECT_FALSE(console.showsRestartNotice());
    EXPECT_EQ(console.noticeText(), QStringLiteral("\u2713 CLEARED 0 \u2014 RESTART RECOMMENDED"));
}

TEST_F(OptimizerConsoleModelTest, ARemovingSweepShowsTheNoticeUntilLater) {
    SweepTarget target;
    target.report.song.brokenRemoved = 2;
    target.report.brokenLayoutsRemoved = 1;
    // The sweep is started on the engine, not through console.runSweep(), so the console has to
    // take the result from the engine it was given. The notice adds songs and layouts: 2 + 1 = 3.
    engine.runManual(target);

    EXPECT_TRUE(console.showsRestartNotice());
    EXPECT_EQ(console.noticeText(), QStringLiteral("\u2713 CLEARED 3 \u2014 RESTART RECOMMENDED"));
    console.later();
    EXPECT_FALSE(console.showsRestartNotice());
}

TEST_F(OptimizerConsoleModelTest, ARelaunchThatCouldNotStartKeepsTheDeskAndTheNotice) {
    SweepTarget target;
    // One incomplete song is enough to bring up the notice, just as broken ones are.
    target.report.song.incompleteRemoved = 1;
    engine.runManual(target);

    bool started = false;
    int attempts = 0;
    // The lambda captures by reference, so the test can count the attempts and later change the
    // outcome by setting started, without installing a second callback.
    console.setRelaunch([&] {
        ++attempts;
        return started;
    });
    console.relaunch();
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(console.relaunchFailed());
    EXPECT_TRUE(console.showsRestartNotice());

    // The same console is asked again, so a failed attempt must not block the next one. Once the
    // callback returns true the notice goes.
    started = true;
    console.relaunch();
    EXPECT_FALSE(console.showsRestartNotice());
}

}  // namespace
}  // namespace sorvane::testing
