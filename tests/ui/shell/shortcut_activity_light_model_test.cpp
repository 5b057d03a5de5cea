// SPDX-License-Identifier: GPL-3.0-or-later
// The activity light's cycle: steps on a hand-driven clock, voided by a newer generation.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ui/shell/shortcut_activity_light_model.h"

namespace sorvane {
namespace {

using Phase = ShortcutActivityLightModel::Phase;

// Steps wait on a clock the test moves; a step runs once its time has come, in time order.
class ActivityLightTest : public ::testing::Test {
protected:
    // A scheduled step with its due time on the test clock: absolute seconds, not the delay the
    // model asked for. A step scheduled with delay 5 at time 2 is due at 7.
    struct Step {
        double at;
        std::function<void()> run;
    };

    ActivityLightTest() {
        // The model gets no handle to take a step back, so steps of a superseded cycle stay queued
        // and still run; the model itself must make them harmless.
        light.setSchedule([this](double delay, std::function<void()> step) { steps.push_back({now + delay, step}); });
    }

    // Moves the clock forward and runs what falls due on the way, including steps that were added
    // by a step just run. The search therefore starts afresh each round and ends when nothing is
    // due by the target time.
    void advance(double seconds) {
        const double until = now + seconds;
        for (;;) {
            auto next = steps.end();
            for (auto it = steps.begin(); it != steps.end(); ++it) {
                // A step due exactly at the target time runs, which lets 4.9 s and then 0.1 s
                // reach a step at 5 s. The strict comparison keeps steps of equal time in the
                // order they were scheduled.
                if (it->at <= until && (next == steps.end() || it->at < next->at)) next = it;
            }
            if (next == steps.end()) break;
            // The clock stands at the step's own time while it runs, so a delay requested inside
            // it counts from there and not from the end of the advance.
            now = next->at;
            // Taken out and erased before it is called, since the step may schedule another one,
            // and growing the vector would invalidate the iterator and the function being run.
            auto run = std::move(next->run);
            steps.erase(next);
            run();
        }
        now = until;
    }

    ShortcutActivityLightModel light;
    std::vector<Step> steps;
    double now = 0;
};

TEST_F(ActivityLightTest, AnUndisturbedCycleIsOpenThenAGlowingDotThenDark) {
    light.pulse();
    EXPECT_EQ(light.phase(), Phase::expanded);
    EXPECT_TRUE(light.isOpen());
    advance(4.9);
    EXPECT_EQ(light.phase(), Phase::expanded);
    advance(0.1);
    EXPECT_EQ(light.phase(), Phase::afterglow);
    EXPECT_TRUE(light.isLit());
    EXPECT_FALSE(light.isOpen());
    advance(4.9);
    EXPECT_EQ(light.phase(), Phase::afterglow);
    advance(0.1);
    EXPECT_EQ(light.phase(), Phase::idle);
    EXPECT_FALSE(light.isLit());
}

TEST_F(ActivityLightTest, ASecondActionVoidsTheStepsOfTheFirst) {
    light.pulse();
    advance(2);
    light.pulse();
    advance(4.9);  // 6.9 s after the first action: the first cycle would have dimmed it at 5 s
    EXPECT_EQ(light.phase(), Phase::expanded);
    // Now 7 s in all and 5 s after the second action, whose own step dims the light. Its dark step
    // follows at 12 s.
    advance(0.1);
    EXPECT_EQ(light.phase(), Phase::afterglow);
    advance(4.9);  // the first cycle's dark step at 10 s did nothing
    EXPECT_EQ(light.phase(), Phase::afterglow);
    advance(0.1);
    EXPECT_EQ(light.phase(), Phase::idle);
}

// Entering at 1 s meets the open phase, entering at 6 s the afterglow between 5 s and 10 s. A
// minute under the pointer would outlast any cycle, yet the phase stays, and hovering opens the
// text even in the afterglow.
TEST_F(ActivityLightTest, ThePointerRestingOnTheLightHoldsItsPhase) {
    struct Case {
        const char* name;
        double enterAfter;
        Phase held;
        bool openWhileHovered;
    };
    for (const Case& c : {Case{"expanded", 1, Phase::expanded, true}, Case{"afterglow", 6, Phase::afterglow, true}}) {
        SCOPED_TRACE(c.name);
        light.pulse();
        advance(c.enterAfter);
        light.setHovering(true);
        advance(60);
        EXPECT_EQ(light.phase(), c.held);
        EXPECT_EQ(light.isOpen(), c.openWhileHovered);
        light.setHovering(false);
        // The light is shared by both rows, so it is given time to go dark before the next pulse.
        advance(60);
    }
}

TEST_F(ActivityLightTest, LeavingALitLightClosesTheTextAndDarkensItThreeSecondsLater) {
    light.pulse();
    advance(0.5);
    light.setHovering(true);
    advance(0.5);
    // Leaving at 1 s ends the open phase at once instead of at 5 s, and the light goes dark at 4 s
    // instead of 10 s.
    light.setHovering(false);
    EXPECT_EQ(light.phase(), Phase::afterglow);
    EXPECT_FALSE(light.isOpen());
    advance(2.9);
    EXPECT_EQ(light.phase(), Phase::afterglow);
    advance(0.1);
    EXPECT_EQ(light.phase(), Phase::idle);
}

TEST_F(ActivityLightTest, ANewActionDuringTheHoverRunsTheFullCycleUnderThePointer) {
    light.pulse();
    light.setHovering(true);
    // The hover has put the first cycle on hold; this pulse starts a new one whose steps at 5 s
    // and 10 s take effect although the pointer never leaves.
    light.pulse();
    advance(5);
    EXPECT_EQ(light.phase(), Phase::afterglow);
    EXPECT_TRUE(light.isOpen());  // the text stays readable while hovered
    advance(5);
    EXPECT_EQ(light.phase(), Phase::idle);
    EXPECT_TRUE(light.isHovering());
}

TEST_F(ActivityLightTest, HoveringADarkLightChangesNothing) {
    const auto tokenBefore = light.stateToken();
    light.setHovering(true);
    light.setHovering(false);
    EXPECT_EQ(light.phase(), Phase::idle);
    // An unchanged token and an empty queue show that a hover over a dark light neither starts a
    // new generation nor schedules anything.
    EXPECT_EQ(light.stateToken(), tokenBefore);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(light.accessibleValue(), QStringLiteral("idle"));
}

TEST_F(ActivityLightTest, OnlyChangesOfThePulseCountAfterTheFirstValueStartACycle) {
    // The first value is only a baseline: a bar that appears after seven earlier actions must not
    // light up for them. Repeating 7 is no change either, and 8 starts a cycle.
    light.observePulseCount(7);  // the count found when the bar appears
    EXPECT_EQ(light.phase(), Phase::idle);
    light.observePulseCount(7);
    EXPECT_EQ(light.phase(), Phase::idle);
    light.observePulseCount(8);
    EXPECT_EQ(light.phase(), Phase::expanded);
}

// An empty label shows the word "Shortcut" on screen, while the accessible value stays empty
// instead of borrowing that fallback.
TEST_F(ActivityLightTest, TheTextFallsBackWhileTheAccessibleValueKeepsTheActionsOwnText) {
    struct Case {
        QString label;
        QString shown;
        QString accessibleWhileLit;
    };
    for (const Case& c :
         {Case{QStringLiteral("Loudness up"), QStringLiteral("Loudness up"), QStringLiteral("Loudness up")},
          Case{QString(), QStringLiteral("Shortcut"), QString()}}) {
        SCOPED_TRACE(c.shown.toStdString());
        light.setActivityLabel(c.label);
        light.pulse();
        EXPECT_EQ(light.shownText(), c.shown);
        EXPECT_EQ(light.accessibleValue(), c.accessibleWhileLit);
    }
}

}  // namespace
}  // namespace sorvane
