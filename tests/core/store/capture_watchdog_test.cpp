// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/capture_watchdog.h"

#include <gtest/gtest.h>

#include <vector>

namespace sorvane {
namespace {

// One check of the watchdog and what it must answer.
struct Check {
    const char* label;
    // A running total, not the frames since the last check: a repeated number means that the ring
    // stood still.
    std::uint64_t frames;
    // Linear amplitude, so -100 dBFS is 0.00001.
    double peak;
    bool sourceActive;
    // Seconds since the previous check, which the watchdog adds up itself; no real clock is
    // involved.
    double elapsed;
    bool recover;
};

// Feeds the checks in order to one watchdog. Stale time and cooldown carry over from check to
// check, so adding, removing or reordering an entry changes what the later ones must answer.
void runTimeline(CaptureWatchdog& watchdog, const std::vector<Check>& checks) {
    for (const Check& check : checks) {
        SCOPED_TRACE(check.label);
        EXPECT_EQ(watchdog.shouldRecover(check.frames, check.peak, check.sourceActive, check.elapsed), check.recover);
    }
}

// The frame count advances in both timelines, so the peak alone decides. The quiet one runs for
// 4.5 s, long enough to trigger a restart if its level counted as stalled.
TEST(CaptureWatchdogTest, InputJustBelowMinus100DbfsCountsAsStalledAndJustAboveAsHealthy) {
    CaptureWatchdog silent;
    runTimeline(silent, {{"first", 100, 0.000009, true, 1.0, false},
                         {"second", 200, 0.000009, true, 1.0, false},
                         {"third reaches three seconds", 300, 0.000009, true, 1.0, true}});
    CaptureWatchdog quiet;
    runTimeline(quiet, {{"first", 100, 0.00001, true, 1.5, false},
                        {"second", 200, 0.00001, true, 1.5, false},
                        {"third", 300, 0.00001, true, 1.5, false}});
    EXPECT_EQ(quiet.staleSeconds(), 0);
}

TEST(CaptureWatchdogTest, RestartsAtJustUnderThreeSecondsAndThenWaitsThirtySeconds) {
    CaptureWatchdog watchdog;
    runTimeline(watchdog, {
                              {"ring stuck from the start", 0, 0.5, true, 1.0, false},
                              {"still stuck, 2 s", 0, 0.5, true, 1.0, false},
                              {"2.999999999 s is enough", 0, 0.5, true, 0.999999999, true},
                              {"cooldown: stalled again for 29 s", 0, 0.5, true, 29.0, false},
                              {"cooldown over at 30 s, stale time kept growing", 0, 0.5, true, 1.0, true},
                          });
    // The second restart has just begun a new cooldown, so the full length remains.
    EXPECT_EQ(watchdog.cooldownRemaining(), CaptureWatchdog::cooldownSeconds);
}

TEST(CaptureWatchdogTest, ASilentApplicationOrAnAdvancingRingResetsTheStaleTime) {
    CaptureWatchdog watchdog;
    runTimeline(watchdog, {
                              {"stuck 2 s", 0, 0.5, true, 2.0, false},
                              {"the application went quiet", 0, 0.0, false, 2.0, false},
                              {"stuck 2 s again: not yet", 0, 0.5, true, 2.0, false},
                              {"the ring advanced with signal", 512, 0.5, true, 2.0, false},
                              {"stuck 2.5 s: not yet", 512, 0.5, true, 2.5, false},
                              {"stuck 0.5 s more", 512, 0.5, true, 0.5, true},
                          });
}

// Together with the 2.999999999 s accepted above, this bounds the tolerance for rounding in summed
// times: a tenth of a microsecond short is already too early.
TEST(CaptureWatchdogTest, NoRestartJustShortOfTheStallTime) {
    CaptureWatchdog watchdog;
    runTimeline(watchdog, {{"2.9999999 s", 0, 0.5, true, 2.9999999, false}});
}

// The frames the output took from the ring tell whether audio flows, whatever the application says;
// a silent route may be restarted only outside the cooldown that any restart starts.
TEST(CaptureWatchdogTest, AudioThatStopsFlowingIsNoticedAfterTheStallTimeAndRestartedUnderTheCooldown) {
    struct Check {
        const char* label;
        std::uint64_t framesRead;
        double elapsed;
        bool flowing;
        bool mayRestart;  // claimRecovery, asked only when audio does not flow
    };
    // The first restart is claimed after 2.999999999 s without new frames. The next stall is
    // noticed 3 s later, well inside the 30 s cooldown, so the claim is refused. By the last check
    // 2 + 1 + 1 + 30 = 34 s have passed and a claim succeeds again.
    const Check checks[] = {
        {"flowing", 1000, 1.0, true, false},
        {"stuck 2 s: still within the stall time", 1000, 2.0, true, false},
        {"stuck 2.999999999 s", 1000, 0.999999999, false, true},
        {"the restarted route gets the whole stall time again", 1000, 2.0, true, false},
        {"stuck again: the cooldown holds the restart", 1000, 1.0, false, false},
        {"flowing again", 2000, 1.0, true, false},
        {"stuck past the cooldown", 2000, 30.0, false, true},
    };
    CaptureWatchdog watchdog;
    for (const Check& check : checks) {
        SCOPED_TRACE(check.label);
        (void)watchdog.shouldRecover(7, 0.5, false, check.elapsed);
        // The call before this one lets the cooldown run down; its inactive source keeps it from
        // asking for a restart of its own.
        const bool flowing = watchdog.observeFlow(check.framesRead, check.elapsed);
        EXPECT_EQ(flowing, check.flowing);
        if (!flowing) {
            EXPECT_EQ(watchdog.claimRecovery(), check.mayRestart);
        }
    }
}

TEST(CaptureWatchdogTest, ACaptureRestartAlsoRestartsTheFlowClock) {
    CaptureWatchdog watchdog;
    EXPECT_TRUE(watchdog.observeFlow(0, 0));
    EXPECT_FALSE(watchdog.shouldRecover(0, 0.5, true, 2.0));
    // The flow clock now stands at 2 s. Without the restart on the next line, one more second
    // would make the flow count as stopped.
    EXPECT_TRUE(watchdog.observeFlow(0, 2.0));
    EXPECT_TRUE(watchdog.shouldRecover(0, 0.5, true, 1.0));
    EXPECT_TRUE(watchdog.observeFlow(0, 1.0)) << "judged again only after a whole stall time";
    EXPECT_FALSE(watchdog.claimRecovery()) << "the capture restart started the cooldown";
}

}  // namespace
}  // namespace sorvane
