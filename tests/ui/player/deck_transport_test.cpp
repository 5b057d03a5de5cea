// SPDX-License-Identifier: GPL-3.0-or-later
// The transport's time labels, the seek bar's mapping and the volume knob's arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fake_player_engine.h"
#include "ui/playback/local_player_model.h"
#include "ui/player/player_deck_labels.h"
#include "ui/player/player_seek_bar_model.h"
#include "ui/player/volume_knob_geometry.h"

namespace sorvane {
namespace {

// Checks the deck's display arithmetic: time and queue labels, the seek bar's drag mapping, and
// the knob's percent, angle and step sums. Label and knob functions are called directly with input
// and expected pairs. The seek bar tests put a LocalPlayerModel between the bar and a
// FakePlayerEngine, so a drag passes from bar to model to engine and is read back from the
// engine's call log. NaN and infinity are fed in because a player may not know its times yet, and
// they have to come out as zero rather than as garbage.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Minutes run on past 59 instead of turning into hours: 3725 s is 62 * 60 + 5, shown as 62:05.
// Fractions are cut, not rounded, so 59.99 stays 0:59. The label for 1e300 equals 1e12 seconds,
// the ceiling for huge values.
TEST(PlayerDeckLabels, timeLabelCountsMinutesPastTheHourAndNeverOverflows) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case>{{0, "0:00"},
                                                     {59.99, "0:59"},
                                                     {61.5, "1:01"},
                                                     {3725, "62:05"},
                                                     {nan, "0:00"},
                                                     {infinity, "0:00"},
                                                     {-31, "0:00"},
                                                     {1e300, "16666666666:40"}})
        EXPECT_EQ(PlayerDeckLabels::timeLabel(c.seconds).toStdString(), c.text) << c.seconds;
}

TEST(PlayerDeckLabels, remainingLabelIsNeverNegative) {
    // U+2212 is the typographic minus sign, not the ASCII hyphen, so a label built with "-" would
    // fail here.
    const QString minus(QChar(0x2212));
    EXPECT_EQ(PlayerDeckLabels::remainingLabel(200, 50), minus + "2:30");
    EXPECT_EQ(PlayerDeckLabels::remainingLabel(0, 0), minus + "0:00");
    // 200 - 260 would leave -60 s, which is held at zero; the first case leaves 150 s, or 2:30.
    EXPECT_EQ(PlayerDeckLabels::remainingLabel(200, 260), minus + "0:00");
    EXPECT_EQ(PlayerDeckLabels::remainingLabel(nan, 10), minus + "0:00");
}

// The playing flag counts only for the current row: another row keeps the note symbol even while
// music plays.
TEST(PlayerDeckLabels, queueRowSymbolFollowsCurrentAndPlaying) {
    EXPECT_EQ(PlayerDeckLabels::queueRowSymbol(false, true), "music-note");
    EXPECT_EQ(PlayerDeckLabels::queueRowSymbol(true, true), "waveform");
    EXPECT_EQ(PlayerDeckLabels::queueRowSymbol(true, false), "pause");
}

class PlayerSeekBarModelTest : public ::testing::Test {
protected:
    // The do-nothing lambda takes the place of the lyrics lookup, which the seek bar does not
    // need. The bar is declared after the player, so it is destroyed first and its pointer stays
    // valid throughout.
    PlayerSeekBarModelTest() : player([](auto&&, auto&&, auto&&) {}) { bar.setPlayer(&player); }
    // The engine has to be attached before the files are added: only then does the first file
    // start and give the bar a duration of 200 s.
    void playTrack() {
        player.attach(engine);
        player.addFiles({"/music/one.flac"});
    }

    std::vector<std::string> seeks() const {
        std::vector<std::string> found;
        // Keeps only the entries that begin with "seek", so the "play" entry from playTrack() does
        // not disturb the comparisons.
        for (const std::string& call : engine->calls)
            if (call.rfind("seek", 0) == 0) found.push_back(call);
        return found;
    }

    std::shared_ptr<testing::FakePlayerEngine> engine = std::make_shared<testing::FakePlayerEngine>();
    LocalPlayerModel player;
    PlayerSeekBarModel bar;
};

TEST_F(PlayerSeekBarModelTest, aClickSeeksOnceOnReleaseToThePointUnderThePointer) {
    playTrack();
    ASSERT_EQ(player.durationSeconds(), 200);
    // 25 of a width of 100 is a quarter of the track, and a quarter of 200 s is the 50 s sent on
    // release. Until then the engine hears nothing.
    bar.dragTo(25, 100);
    EXPECT_TRUE(bar.isDragging());
    EXPECT_DOUBLE_EQ(bar.shownFraction(), 0.25);
    EXPECT_TRUE(seeks().empty());
    bar.endDrag();
    EXPECT_EQ(seeks(), std::vector<std::string>{"seek 50.000000"});
    EXPECT_FALSE(bar.isDragging());
    // With the drag over, the fraction comes from the player's position again: 50 / 200.
    EXPECT_DOUBLE_EQ(bar.shownFraction(), 0.25);
}

TEST_F(PlayerSeekBarModelTest, dragsBeyondEitherEndStopAtTheEnds) {
    playTrack();
    bar.dragTo(180, 100);
    EXPECT_DOUBLE_EQ(bar.shownFraction(), 1);
    bar.endDrag();
    bar.dragTo(-40, 100);
    EXPECT_DOUBLE_EQ(bar.shownFraction(), 0);
    bar.endDrag();
    EXPECT_EQ(seeks(), (std::vector<std::string>{"seek 200.000000", "seek 0.000000"}));
}

TEST_F(PlayerSeekBarModelTest, withoutADurationNothingHappens) {
    // playTrack() is not called, so the duration is 0 and the drag never begins; endDrag() then
    // has nothing to send.
    bar.dragTo(50, 100);
    EXPECT_FALSE(bar.isDragging());
    bar.endDrag();
    EXPECT_EQ(bar.shownFraction(), 0);
    EXPECT_EQ(bar.shownSeconds(), 0);
    EXPECT_EQ(bar.duration(), 0);
    EXPECT_EQ(player.positionSeconds(), 0);
}

TEST_F(PlayerSeekBarModelTest, theDragIgnoresThePlayersPositionAndTheBarNeverOverfills) {
    playTrack();
    bar.dragTo(75, 100);
    // The player moves to 20 s in mid-drag, yet the bar shows 0.75, or 150 s. Cancelling drops the
    // dragged value without a seek, and 20 / 200 gives 0.1.
    player.seek(20);
    EXPECT_DOUBLE_EQ(bar.shownFraction(), 0.75);
    EXPECT_DOUBLE_EQ(bar.shownSeconds(), 150) << "the position read out is the one shown";
    bar.cancelDrag();
    EXPECT_DOUBLE_EQ(bar.shownFraction(), 0.1);
    EXPECT_DOUBLE_EQ(bar.shownSeconds(), 20);
    EXPECT_DOUBLE_EQ(bar.duration(), 200);
    bar.dragTo(nan, 100);
    EXPECT_DOUBLE_EQ(bar.shownFraction(), 0);
}

TEST(VolumeKnobGeometry, showsThePercentOfUnityAndTheArcOfTheFullRange) {
    struct Case {
        double value;
        int percent;
        double fraction;
        double angle;
    };
    // The arc starts at 135 degrees and spans 270 for values from 0 to 1.5. Unity is two thirds of
    // that: 135 + 180 = 315. Values above 1.5 stop at 405, and NaN counts as 0.
    for (const Case& c : std::initializer_list<Case>{
             {0, 0, 0, 135}, {1.0, 100, 2.0 / 3, 315}, {1.5, 150, 1, 405}, {2.0, 150, 1, 405}, {nan, 0, 0, 135}}) {
        EXPECT_EQ(VolumeKnobGeometry::percent(c.value), c.percent) << c.value;
        EXPECT_DOUBLE_EQ(VolumeKnobGeometry::fraction(c.value), c.fraction) << c.value;
        EXPECT_DOUBLE_EQ(VolumeKnobGeometry::pointerAngleDegrees(c.value), c.angle) << c.value;
    }
}

TEST(VolumeKnobGeometry, dragsFromTheirStartAndStepsClamp) {
    // A drag of 120 changes the value by 1.0, and negative offsets raise it: -60 adds 0.5, 30
    // takes away 0.25. Results outside 0 to 1.5 are clamped.
    EXPECT_DOUBLE_EQ(VolumeKnobGeometry::dragValue(1.0, -60), 1.5);
    EXPECT_DOUBLE_EQ(VolumeKnobGeometry::dragValue(1.0, -200), 1.5);
    EXPECT_DOUBLE_EQ(VolumeKnobGeometry::dragValue(1.0, 120), 0);
    EXPECT_DOUBLE_EQ(VolumeKnobGeometry::dragValue(1.0, 30), 0.75);
    // One step is 0.05, so 1.48 would reach 1.53 and 0.03 would fall to -0.02; both stop at the
    // range's end.
    EXPECT_DOUBLE_EQ(VolumeKnobGeometry::stepped(1.48, true), 1.5);
    EXPECT_DOUBLE_EQ(VolumeKnobGeometry::stepped(0.03, false), 0);
    EXPECT_DOUBLE_EQ(VolumeKnobGeometry::stepped(1.0, true), 1.05);
}

TEST(VolumeKnobGeometry, lineWidthIsATenthOfTheSmallerSideAndAtLeastThree) {
    EXPECT_DOUBLE_EQ(VolumeKnobGeometry::lineWidth(34, 34), 3.4);
    // A tenth of 20 is 2, which is raised to the minimum of 3.
    EXPECT_DOUBLE_EQ(VolumeKnobGeometry::lineWidth(20, 20), 3);
    EXPECT_DOUBLE_EQ(VolumeKnobGeometry::lineWidth(80, 40), 4);
}

}  // namespace
}  // namespace sorvane
