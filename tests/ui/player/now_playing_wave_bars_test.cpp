// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/now_playing_wave_bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvane {
namespace {

// Checks the geometry, opacity and colour of the wave bars through static functions, with no
// widget or timer involved. The level that drive() returns is the fourth argument of bar(): 0
// gives a flat row, 1 the full swing over time. The expected numbers follow from the 300 by 22
// area set here.
constexpr double width = 300;
constexpr double height = 22;

TEST(NowPlayingWaveBars, standsFlatAtThirtyPercentWhileNotPlaying) {
    EXPECT_EQ(NowPlayingWaveBars::drive(1, false), 0);
    for (int i = 0; i < NowPlayingWaveBars::count; ++i) {
        const auto bar = NowPlayingWaveBars::bar(i, width, height, 0, 12.3);
        // A bar 2 high in an area of 22 leaves 10 above and below it, and 2.8 + 4.4 + 2.8 fills
        // one slot of 10.
        EXPECT_DOUBLE_EQ(bar.rect.height(), 2) << i;
        EXPECT_DOUBLE_EQ(bar.rect.top(), 10) << i;
        EXPECT_DOUBLE_EQ(bar.opacity, 0.3) << i;
        EXPECT_DOUBLE_EQ(bar.rect.left(), 2.8 + i * 10) << i;
        EXPECT_DOUBLE_EQ(bar.rect.width(), 4.4) << i;
    }
}

TEST(NowPlayingWaveBars, atFullLevelTheMiddleReachesTheTopAndTheEdgesStayLow) {
    EXPECT_DOUBLE_EQ(NowPlayingWaveBars::drive(1, true), 1);
    EXPECT_DOUBLE_EQ(NowPlayingWaveBars::drive(0.25, true), std::pow(0.25, 0.45));
    double middle = 0, edge = 0;
    // Bar 0 turns by 4.6 radians a second, so a step moves it by 0.046 radians and the sampled
    // maximum lands well within 0.05 of the peak.
    for (double t = 0; t < 4; t += 0.01) {
        middle = std::max(middle, NowPlayingWaveBars::bar(14, width, height, 1, t).rect.height());
        edge = std::max(edge, NowPlayingWaveBars::bar(0, width, height, 1, t).rect.height());
    }
    EXPECT_NEAR(middle, 20, 0.05);
    EXPECT_NEAR(edge, 0.45 * 18 + 2, 0.05);
}

TEST(NowPlayingWaveBars, barsFiveApartShareASpeed) {
    // At t = 0 the phase is 0.9 i; one second later bars 0 and 5 have both moved by 4.6 radians.
    const auto height0 = [](int i, double t) { return NowPlayingWaveBars::bar(i, width, height, 1, t).opacity; };
    const auto wobble = [](int i, double t, double speed) { return 0.5 + 0.5 * std::sin(0.9 * i + speed * t); };
    EXPECT_NEAR(height0(0, 1), 0.3 + 0.55 * wobble(0, 1, 4.6), 1e-12);
    EXPECT_NEAR(height0(5, 1), 0.3 + 0.55 * wobble(5, 1, 4.6), 1e-12);
    // Bar 6 has a different speed: after one second its phase is 5.4 + 5.3 = 10.7, against 4.5 +
    // 4.6 = 9.1 for bar 5.
    EXPECT_NEAR(height0(6, 1), 0.3 + 0.55 * wobble(6, 1, 5.3), 1e-12);
}

TEST(NowPlayingWaveBars, tintsRunFromPlatinumToSteel) {
    EXPECT_EQ(NowPlayingWaveBars::tint(0), QColor::fromRgbF(0.80f, 0.83f, 0.88f));
    EXPECT_EQ(NowPlayingWaveBars::tint(29), QColor::fromRgbF(0.42f, 0.50f, 0.62f));
    const QColor middle = NowPlayingWaveBars::lerp(QColor::fromRgbF(0, 0, 0), QColor::fromRgbF(1, 0.5f, 0), 0.5);
    // QColor stores 16 bits per channel, so the halves come back slightly rounded.
    EXPECT_NEAR(middle.redF(), 0.5, 1e-3);
    EXPECT_NEAR(middle.greenF(), 0.25, 1e-3);
    EXPECT_EQ(middle.alphaF(), 1);
}

}  // namespace
}  // namespace sorvane
