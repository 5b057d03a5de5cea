// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/music_pulse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sorvane {
namespace {

RouteMeterLevels::Bands bandsWith(int band, double level) {
    RouteMeterLevels::Bands bands{};
    bands[static_cast<std::size_t>(band)] = level;
    return bands;
}

TEST(MusicPulse, KneeCurveKeepsWeakBeatsFaint) {
    struct Case {
        double strength;
        double drive;
    };
    const Case cases[] = {{0, 0},        {-0.5, 0},   {std::numeric_limits<double>::quiet_NaN(), 0},
                          {0.175, 0.05}, {0.35, 0.1}, {0.675, 0.55},
                          {1, 1},        {2, 1},      {std::numeric_limits<double>::infinity(), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        EXPECT_NEAR(driveFromBandStrength(c.strength), c.drive, 1e-12);
    }
}

TEST(MusicPulse, BandDriveTakesTheLoudestRoute) {
    EXPECT_EQ(bandDrive({}, 0), 0);
    const std::vector<RouteMeterLevels::Bands> routes{bandsWith(4, 0.35), bandsWith(4, 1.0), bandsWith(6, 1.0)};
    EXPECT_DOUBLE_EQ(bandDrive(routes, 4), 1.0);
    EXPECT_DOUBLE_EQ(bandDrive({bandsWith(4, 0.35)}, 4), 0.1);
    EXPECT_EQ(bandDrive(routes, 0), 0);
    // Bands outside the ten contribute nothing.
    EXPECT_EQ(bandDrive(routes, 10), 0);
    EXPECT_EQ(bandDrive(routes, -1), 0);
}

TEST(MusicPulse, HaloSpanMovesInStepsOfFourPoints) {
    struct Case {
        double widthDrive;
        double haloWidth;
        double span;
    };
    const Case cases[] = {{1.0, 60, 80},     // round(1.35 × 60 × 0.25) × 4
                          {0.0101, 60, 20},  // just above the threshold: round(0.3546 × 15) × 4
                          {0.5, 30, 20},     // round((0.5 × 0.725 + 0.35) × 7.5) × 4 = round(5.34) × 4
                          {1.0, 30, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widthDrive);
        EXPECT_DOUBLE_EQ(haloSpan(c.widthDrive, c.haloWidth), c.span);
        EXPECT_EQ(std::fmod(c.span, 4.0), 0.0);
    }
}

TEST(MusicPulse, BorderLookFollowsBrightnessGlowFloorAndWidth) {
    // Silent brightness band: nothing, even for the lane with its glow floor.
    EXPECT_FALSE(pulseBorderLook(PulseArea::correctionLane, 0, 1));
    EXPECT_FALSE(pulseBorderLook(PulseArea::window, 0, 1));

    // The lane's floor lifts a faint beat (band-4 strength 0.1 gives a drive of about 0.029) to 0.12.
    const double faint = driveFromBandStrength(0.1);
    EXPECT_NEAR(faint, 0.0285714, 1e-6);
    const auto lane = pulseBorderLook(PulseArea::correctionLane, faint, faint);
    ASSERT_TRUE(lane);
    EXPECT_NEAR(lane->rimOpacity, (0.12 * 0.69 + 0.31) * 0.8, 1e-12);
    ASSERT_TRUE(lane->halo);
    EXPECT_NEAR(lane->halo->strength, 0.12 * 0.9 * (0.12 * 0.55 + 0.45) * 0.8, 1e-12);

    // A width drive at or below 0.01 leaves only the rim.
    const auto rimOnly = pulseBorderLook(PulseArea::window, 0.5, 0.005);
    ASSERT_TRUE(rimOnly);
    EXPECT_FALSE(rimOnly->halo);

    // Full drive: the strongest rim and the widest halo, with its line widths.
    const auto full = pulseBorderLook(PulseArea::window, 1, 1);
    ASSERT_TRUE(full && full->halo);
    EXPECT_NEAR(full->rimOpacity, 0.8, 1e-12);
    EXPECT_EQ(full->halo->span, 80);
    EXPECT_DOUBLE_EQ(full->halo->innerLineWidth, 24);
    EXPECT_DOUBLE_EQ(full->halo->middleLineWidth, 52);
    EXPECT_NEAR(full->halo->strength, 0.72, 1e-12);
}

TEST(MusicPulse, NarrowHalosKeepMinimumLineWidths) {
    const auto look = pulseBorderLook(PulseArea::toneDesk, 1, 0.02);
    ASSERT_TRUE(look && look->halo);
    EXPECT_EQ(look->halo->span, 12);  // round(0.3573 × 7.5) × 4
    EXPECT_DOUBLE_EQ(look->halo->innerLineWidth, 3.6);
    EXPECT_DOUBLE_EQ(look->halo->middleLineWidth, 7.8);
    const auto tiny = pulseBorderLook(PulseArea::toneDesk, 1, 0.011);
    ASSERT_TRUE(tiny && tiny->halo);
    EXPECT_DOUBLE_EQ(tiny->halo->innerLineWidth, std::max(tiny->halo->span * 0.3, 2.0));
}

TEST(MusicPulse, LightSpillFollowsTheBrightnessBandsOfAllAreas) {
    EXPECT_EQ(lightSpillSourceBands(), (std::vector<int>{0, 4, 6}));
    EXPECT_FALSE(lightSpillOpacity({}));
    // Band 1 drives only the window's halo width, never the spill.
    EXPECT_FALSE(lightSpillOpacity({bandsWith(1, 1.0)}));
    EXPECT_FALSE(lightSpillOpacity({bandsWith(6, 0.03)}));  // drive 0.0086: below the threshold
    const auto spill = lightSpillOpacity({bandsWith(0, 0.35), bandsWith(6, 1.0)});
    ASSERT_TRUE(spill);
    EXPECT_NEAR(*spill, 0.13, 1e-12);
}

}  // namespace
}  // namespace sorvane
