// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/pulse_area.h"

#include <gtest/gtest.h>

#include <set>

namespace sorvane {
namespace {

// Tests a small table: for each of three areas, the band that drives its brightness, the band that
// drives its width, its lowest glow and its halo width. The areas' order and the combined set of
// bands are tested against the same values.
TEST(PulseArea, EachAreaHasItsBandsGlowFloorAndHaloWidth) {
    struct Case {
        PulseArea area;
        int brightness;
        int width;
        double minimumGlow;
        double haloWidth;
    };
    // The correction lane uses band 4 for both brightness and width, and it alone has a glow above
    // zero.
    const Case cases[] = {{PulseArea::window, 0, 1, 0.0, 60},
                          {PulseArea::correctionLane, 4, 4, 0.12, 30},
                          {PulseArea::toneDesk, 6, 7, 0.0, 30}};
    for (const Case& c : cases) {
        // The area converts to its inner Value first and then to a number that the trace can
        // print.
        SCOPED_TRACE(static_cast<int>(static_cast<PulseArea::Value>(c.area)));
        EXPECT_EQ(c.area.brightnessBandIndex(), c.brightness);
        EXPECT_EQ(c.area.widthBandIndex(), c.width);
        EXPECT_DOUBLE_EQ(c.area.minimumGlow(), c.minimumGlow);
        EXPECT_DOUBLE_EQ(c.area.haloWidth(), c.haloWidth);
    }
}

TEST(PulseArea, AllCasesAreWindowLaneDeskInThatOrder) {
    EXPECT_EQ(PulseArea::allCases[0], PulseArea::window);
    EXPECT_EQ(PulseArea::allCases[1], PulseArea::correctionLane);
    EXPECT_EQ(PulseArea::allCases[2], PulseArea::toneDesk);
}

TEST(PulseArea, DisplayedBandsAreExactlyTheFiveBandsTheBordersShow) {
    // The set joins the pairs 0 and 1, 4 and 4, 6 and 7, which gives five bands because 4 counts
    // once.
    EXPECT_EQ(PulseArea::displayedBandIndices(), (std::set<std::int64_t>{0, 1, 4, 6, 7}));
    for (const std::int64_t hidden : {2, 3, 5, 8, 9}) {
        EXPECT_FALSE(PulseArea::displayedBandIndices().contains(hidden)) << hidden;
    }
}

}  // namespace
}  // namespace sorvane
