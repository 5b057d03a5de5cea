// SPDX-License-Identifier: GPL-3.0-or-later
// The band fader and the trim slider: drag mapping, key and accessibility steps, what they report
// and the texts they show.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "support/table_translator.h"
#include "ui/editor/band_fader_model.h"
#include "ui/editor/trim_slider_model.h"

namespace sorvane {
namespace {

// The values one signal of a control reported.
struct Reported {
    // Values are kept in the order they were reported, so a test can check the sequence and not
    // just the last one.
    std::vector<double> list;
    void clear() { list.clear(); }
    bool isEmpty() const { return list.empty(); }
    int size() const { return static_cast<int>(list.size()); }
};

// Comparing the whole list checks count, order and values in one step, so a signal sent twice
// fails just as a wrong value does.
const std::vector<double>& values(const Reported& reported) {
    return reported.list;
}

class BandFaderTest : public ::testing::Test {
protected:
    BandFaderTest() {
        // The connections have no receiver object, so the lambdas run inside the call that emits.
        // The tests can read the lists right after each call without running an event loop.
        QObject::connect(&fader, &BandFaderModel::liveChange, [this](double v) { live.list.push_back(v); });
        QObject::connect(&fader, &BandFaderModel::commit, [this](double v) { commits.list.push_back(v); });
    }
    BandFaderModel fader;
    Reported live;
    Reported commits;
};

TEST_F(BandFaderTest, PressWithoutMovingGivesOneLiveValueAndItsCommit) {
    struct Case {
        double y;
        double want;
    };
    // The track runs from +12 at the top to -12 at the bottom, so with a height of 200 the gain is
    // 12 - 24 * y / 200: y = 50 gives 6. Positions off the track are held at its ends: y = -40
    // would give 16.8 and becomes 12.
    for (const Case& c : {Case{100, 0}, Case{50, 6}, Case{-40, 12}, Case{260, -12}, Case{0, 12}, Case{200, -12}}) {
        SCOPED_TRACE(c.y);
        live.clear();
        commits.clear();
        // There is no separate press call. The first dragChanged() starts the drag, and it reports
        // a value even though the pointer has not moved yet.
        fader.dragChanged(c.y, 200);
        EXPECT_TRUE(fader.isDragging());
        fader.dragEnded();
        EXPECT_EQ(values(live), std::vector<double>{c.want});
        EXPECT_EQ(values(commits), std::vector<double>{c.want});
        EXPECT_FALSE(fader.isDragging());
    }
}

TEST_F(BandFaderTest, DragShowsTheDraftAndReleaseCommitsTheLastLiveValue) {
    fader.setGainDb(-4);
    fader.dragChanged(100, 200);
    fader.dragChanged(25, 200);
    // The draft hides the gain of -4 during the drag: 12 - 24 * 25 / 200 = 9.
    EXPECT_DOUBLE_EQ(fader.displayedGain(), 9);
    EXPECT_EQ(fader.gainLabel(), "+9");
    EXPECT_DOUBLE_EQ(fader.thumbScale(), 1.18);
    fader.dragChanged(-500, 200);
    fader.dragEnded();
    EXPECT_EQ(values(live), (std::vector<double>{0, 9, 12}));
    EXPECT_EQ(values(commits), std::vector<double>{12});
    // A commit only reports. The fader returns to -4 because the owner has not handed the new gain
    // back through setGainDb().
    EXPECT_DOUBLE_EQ(fader.displayedGain(), -4);
}

TEST_F(BandFaderTest, TrackWithoutHeightReportsNothing) {
    // The position is divided by the height, so a height of zero or less has to be turned away
    // first. As no drag began, the release has nothing to commit either.
    fader.dragChanged(0, 0);
    fader.dragChanged(10, -5);
    fader.dragEnded();
    EXPECT_TRUE(live.isEmpty());
    EXPECT_TRUE(commits.isEmpty());
}

TEST_F(BandFaderTest, StepsStartFromTheCommittedGain) {
    struct Case {
        double gain;
        bool whole;
        int direction;
        double want;
    };
    // Half steps where the owner keeps half steps (AI tweaks); whole-decibel steps where it rounds
    // to whole decibels, so a band can always be brought back to 0 dB.
    const Case cases[] = {
        {0, false, +1, 0.5}, {12, false, +1, 12},  {-11.8, false, -1, -12}, {3, false, -1, 2.5},
        {3, true, -1, 2},    {-3, true, +1, -2},   {1, true, -1, 0},        {-1, true, +1, 0},
        {12, true, +1, 12},  {-12, true, -1, -12}, {2.5, true, -1, 2},      {2.5, true, +1, 3},
    };
    // Steps are held within the range: -11.8 less 0.5 would be -12.3 and becomes -12. With whole
    // steps a gain between two whole numbers goes to the neighbour in that direction, so 2.5 gives
    // 2 or 3, not 1.5 or 3.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gain << (c.whole ? " whole " : " half ") << c.direction);
        commits.clear();
        fader.setGainDb(c.gain);
        fader.setWholeDecibelSteps(c.whole);
        // The key counts as handled even at the end of the range, where 12 is committed again.
        // Both kinds of step give the same value because the first commit leaves the gain alone;
        // otherwise 0 would give 0.5 and then 1.
        EXPECT_TRUE(fader.keyStep(c.direction));
        fader.accessibilityStep(c.direction);
        EXPECT_EQ(values(commits), (std::vector<double>{c.want, c.want}));
    }
    // Steps are final values, so none of them may pass through liveChange.
    EXPECT_TRUE(live.isEmpty());
}

TEST_F(BandFaderTest, KeyStepDuringADragStepsFromTheBandNotTheDraft) {
    fader.setGainDb(2);
    // The top of the track makes the draft 12. A step from the draft would stay at 12, while a
    // step from the band's own 2 gives 2.5.
    fader.dragChanged(0, 200);
    fader.keyStep(+1);
    EXPECT_EQ(values(commits), std::vector<double>{2.5});
}

TEST_F(BandFaderTest, DisabledFaderRefusesDragKeysAndAssistiveAdjustments) {
    fader.setDisabled(true);
    // Hover is set as well, to show that it still enlarges the thumb of a disabled fader. The
    // scale of 1.05 at the end, and not the 1.18 of a drag, shows that the drag never began.
    fader.setHovered(true);
    EXPECT_FALSE(fader.isFocusable());
    fader.dragChanged(50, 200);
    fader.dragEnded();
    EXPECT_FALSE(fader.keyStep(+1));
    fader.accessibilityStep(+1);
    EXPECT_TRUE(live.isEmpty());
    EXPECT_TRUE(commits.isEmpty());
    EXPECT_DOUBLE_EQ(fader.thumbScale(), 1.05);
}

// A gain written by an assistive technology is committed as a released drag would be: within the
// fader's range, and never while the fader is disabled or for a number that is not one.
TEST_F(BandFaderTest, AWrittenGainIsCommittedWithinTheRange) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double written;
        std::vector<double> committed;
    };
    // Finite values beyond the range are brought to its nearest end, so 40 becomes 12. Infinity is
    // not treated that way: like NaN, it is dropped without a commit.
    for (const Case& c : {Case{3, {3}}, Case{-4.5, {-4.5}}, Case{40, {12}}, Case{-40, {-12}}, Case{notANumber, {}},
                          Case{infinity, {}}}) {
        SCOPED_TRACE(c.written);
        commits.clear();
        fader.requestGain(c.written);
        EXPECT_EQ(values(commits), c.committed);
        EXPECT_TRUE(live.isEmpty()) << "a written gain is final, not a drag in progress";
    }
    fader.setDisabled(true);
    fader.requestGain(3);
    EXPECT_TRUE(commits.isEmpty()) << "a disabled fader refuses a written gain as it refuses a key";
}

TEST_F(BandFaderTest, PositionsLabelsAndLock) {
    EXPECT_DOUBLE_EQ(BandFaderModel::positionFor(0, 240), 120);
    // The range spans 24 dB, so 3 dB is an eighth of the height above the middle: 120 - 30 = 90.
    EXPECT_DOUBLE_EQ(BandFaderModel::positionFor(3, 240), 120 - 240.0 / 8);
    // The position is not held within the track. 15 dB lies 150 above the middle of 120, which
    // gives -30, so a caller must expect values outside 0 to 240.
    EXPECT_DOUBLE_EQ(BandFaderModel::positionFor(15, 240), -30);
    fader.setFrequencyHz(1000);
    fader.setGainDb(-3);
    EXPECT_EQ(fader.accessibleName(), "1k hertz band");
    fader.setQ(0.7);
    EXPECT_EQ(fader.accessibleDescription(), "Q 0.7");
    EXPECT_EQ(fader.lockAccessibleName(), "Manual control of the 1k hertz band");
    EXPECT_DOUBLE_EQ(fader.stepSize(), 0.5);
    fader.setWholeDecibelSteps(true);
    EXPECT_DOUBLE_EQ(fader.stepSize(), 1.0) << "an assistive technology steps as the arrow keys do";
    EXPECT_FALSE(fader.hasAIRecommendation());
    // The recommendation arrives as a QVariant, so the view can pass either a number or nothing;
    // an invalid QVariant clears it.
    fader.setAIRecommendationFromView(3.0);
    EXPECT_TRUE(fader.hasAIRecommendation());
    fader.setAIRecommendationFromView(QVariant());
    EXPECT_FALSE(fader.hasAIRecommendation());
    // Without a lock the title names the AI as the one in control. Locking the band turns it to
    // "YOU", and with the AI active too the opacity rises from 0.5 to 1.
    EXPECT_EQ(fader.lockTitle(), "AI");
    EXPECT_DOUBLE_EQ(fader.lockOpacity(), 0.5);
    fader.setAILocked(true);
    fader.setAIActive(true);
    EXPECT_EQ(fader.lockTitle(), "YOU");
    EXPECT_TRUE(fader.lockTooltip().startsWith("You control this band"));
    EXPECT_DOUBLE_EQ(fader.lockOpacity(), 1.0);
}

class TrimSliderTest : public ::testing::Test {
protected:
    TrimSliderTest() {
        // As with the fader, these lambdas run inside the emitting call, so the lists are complete
        // as soon as a slider call returns.
        QObject::connect(&slider, &TrimSliderModel::liveChange, [this](double v) { live.list.push_back(v); });
        QObject::connect(&slider, &TrimSliderModel::commit, [this](double v) { commits.list.push_back(v); });
    }
    TrimSliderModel slider;
    Reported live;
    Reported commits;
};

TEST_F(TrimSliderTest, DragMapsTheStripOntoTheRange) {
    struct Case {
        double x;
        double want;
    };
    // The strip runs from -12 on the left to +12 on the right, so with a width of 160 the value is
    // -12 + 24 * x / 160: x = 40 gives -6 and x = 80 gives 0. Beyond the strip the value stays at
    // the nearer end, so x = 400 gives 12 and not 48.
    for (const Case& c : {Case{80, 0}, Case{-30, -12}, Case{400, 12}, Case{40, -6}}) {
        SCOPED_TRACE(c.x);
        live.clear();
        commits.clear();
        slider.dragChanged(c.x, 160);
        slider.dragEnded();
        EXPECT_EQ(values(live), std::vector<double>{c.want});
        EXPECT_EQ(values(commits), std::vector<double>{c.want});
    }
    // A strip without width or a range without extent reports nothing rather than NaN.
    live.clear();
    commits.clear();
    slider.dragChanged(10, 0);
    // With both ends at 5 the range has no extent, although the strip now has a valid width. The
    // drag must be refused for that reason alone, and the release after it must stay silent.
    slider.setFrom(5);
    slider.setTo(5);
    slider.dragChanged(10, 160);
    slider.dragEnded();
    EXPECT_TRUE(live.isEmpty());
    EXPECT_TRUE(commits.isEmpty());
}

TEST_F(TrimSliderTest, StepsFromTheCommittedValueIntoTheRange) {
    struct Case {
        double value;
        int direction;
        double want;
    };
    // The step is taken first and the result is then held within the range. From 15 a step down
    // gives 14.5 and so 12, not 11.5. A value already at the end commits that end again.
    for (const Case& c :
         {Case{12, +1, 12}, Case{-11.8, -1, -12}, Case{15, +1, 12}, Case{15, -1, 12}, Case{-3, +1, -2.5}}) {
        SCOPED_TRACE(::testing::Message() << c.value << " " << c.direction);
        commits.clear();
        slider.setValue(c.value);
        // Two equal commits show that both steps start from the value the owner set; the first
        // commit does not move it.
        EXPECT_TRUE(slider.keyStep(c.direction));
        slider.accessibilityStep(c.direction);
        EXPECT_EQ(values(commits), (std::vector<double>{c.want, c.want}));
    }
    EXPECT_TRUE(live.isEmpty());
}

// A trim written by an assistive technology is committed within the range; the shown value does not
// move until the owner hands the applied trim back, so nothing reads a trim that was never applied.
TEST_F(TrimSliderTest, AWrittenTrimIsCommittedWithinTheRangeAndNotShownUntilApplied) {
    struct Case {
        double written;
        std::vector<double> committed;
    };
    for (const Case& c : {Case{6, {6}}, Case{-4.5, {-4.5}}, Case{30, {12}}, Case{-30, {-12}},
                          Case{std::numeric_limits<double>::quiet_NaN(), {}}}) {
        SCOPED_TRACE(c.written);
        commits.clear();
        slider.requestValue(c.written);
        EXPECT_EQ(values(commits), c.committed);
        EXPECT_DOUBLE_EQ(slider.value(), 0);
        EXPECT_EQ(slider.accessibleValue(), "0.0 decibels");
    }
    // With the range narrowed to 6 on either side, a written 9 must become 6. Under the range of
    // 12 used above it would have passed unchanged.
    slider.setFrom(-6);
    slider.setTo(6);
    commits.clear();
    slider.requestValue(9);
    EXPECT_EQ(values(commits), std::vector<double>{6}) << "the range the owner gives is the one kept";
}

TEST_F(TrimSliderTest, AccessibilityAndReadoutFollowTheCommittedValueOnly) {
    slider.setValue(-3);
    // The drag reaches the right end of the strip, so the draft is 12 while the committed trim is
    // still -3. The spoken value and the readout keep to -3.0, and only displayedValue() follows
    // the pointer.
    slider.dragChanged(160, 160);
    EXPECT_EQ(slider.accessibleName(), "Output trim");
    EXPECT_EQ(slider.accessibleValue(), "-3.0 decibels");
    EXPECT_EQ(slider.readout(), "-3.0 dB");
    EXPECT_DOUBLE_EQ(slider.displayedValue(), 12);
    // The position is not held within the strip: 15 lies 27 of 24 dB from the left end, which
    // gives 180 on a width of 160.
    EXPECT_DOUBLE_EQ(slider.positionFor(15, 160), 160 * 27.0 / 24);
}

// A screen reader reads the trim with the decimal mark the screen shows.
TEST_F(TrimSliderTest, TheSpokenTrimTakesTheShownDecimalMark) {
    // The table has one entry for the decimal mark and one for the spoken unit, so a number and
    // its unit are translated separately.
    const testing::TableTranslator german{{"ShownNumber", ".", QStringLiteral(",")},
                                          {"sorvane::TrimSliderModel", " decibels", QStringLiteral(" Dezibel")}};
    slider.setValue(-3.5);
    EXPECT_EQ(slider.accessibleValue(), QStringLiteral("-3,5 Dezibel"));
    // The readout's "dB" has no entry in the table and stays as it is, but its number must still
    // take the comma, as the spoken one does.
    EXPECT_EQ(slider.readout(), QStringLiteral("-3,5 dB"));
}

}  // namespace
}  // namespace sorvane
