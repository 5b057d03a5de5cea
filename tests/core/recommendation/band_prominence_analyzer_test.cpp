#include "core/recommendation/band_prominence_analyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace sorvane {
namespace {

constexpr int kWindow = BandProminenceAnalyzer::windowFrames;

std::vector<float> sine(double hz, double rate, int frames, double amplitude = 0.5, int channels = 1) {
    std::vector<float> block(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            block[static_cast<size_t>(i) * channels + c] =
                static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate));
    return block;
}

// Feeds `windows` mono windows of `signal`, draining whenever the tap holds a few windows.
void feedWindows(BandProminenceAnalyzer& analyzer, const std::vector<float>& window, int windows) {
    for (int w = 0; w < windows; ++w) {
        analyzer.tap()->write(window.data(), kWindow, 1);
        if (w % 4 == 3) analyzer.drainNow();
    }
    analyzer.drainNow();
}

size_t loudestBand(const ProminenceSnapshot& snapshot) {
    return static_cast<size_t>(std::max_element(snapshot.prominenceDb.begin(), snapshot.prominenceDb.end()) -
                               snapshot.prominenceDb.begin());
}

TEST(BandProminenceAnalyzer, StartsStopsAndResetsToTheEmptySnapshot) {
    BandProminenceAnalyzer analyzer;
    EXPECT_EQ(analyzer.snapshot(), ProminenceSnapshot::empty());
    analyzer.start(48000);
    feedWindows(analyzer, sine(1000, 48000, kWindow), 8);
    EXPECT_NE(analyzer.snapshot(), ProminenceSnapshot::empty());
    analyzer.reset();
    EXPECT_EQ(analyzer.snapshot(), ProminenceSnapshot::empty());
    EXPECT_EQ(analyzer.songClockSeconds(), 0.0);
    feedWindows(analyzer, sine(1000, 48000, kWindow), 2);
    analyzer.stop();
    EXPECT_EQ(analyzer.snapshot(), ProminenceSnapshot::empty());
}

TEST(BandProminenceAnalyzer, SilenceAndShortInputPublishNothing) {
    BandProminenceAnalyzer analyzer;
    analyzer.start(48000);
    feedWindows(analyzer, std::vector<float>(kWindow, 0.00005f), 10);  // below the silence gate
    EXPECT_EQ(analyzer.snapshot(), ProminenceSnapshot::empty());
    const auto partial = sine(1000, 48000, kWindow - 1);
    analyzer.tap()->write(partial.data(), kWindow - 1, 1);
    analyzer.drainNow();
    EXPECT_EQ(analyzer.snapshot(), ProminenceSnapshot::empty());
}

TEST(BandProminenceAnalyzer, ToneIsProminentInItsBandAndConfidenceComesWithTheFortySeventhWindow) {
    struct Case {
        double rate;
        double toneHz;
        size_t band;
        int confidentAt;
    };
    for (const Case& c : {Case{48000, 1000, 5, 47}, Case{44100, 250, 3, 44}}) {
        BandProminenceAnalyzer analyzer;
        analyzer.start(c.rate);
        const auto window = sine(c.toneHz, c.rate, kWindow);
        feedWindows(analyzer, window, c.confidentAt - 1);
        ProminenceSnapshot before = analyzer.snapshot();
        EXPECT_FALSE(before.isConfident) << c.rate;
        feedWindows(analyzer, window, 1);
        ProminenceSnapshot after = analyzer.snapshot();
        EXPECT_TRUE(after.isConfident) << c.rate;
        EXPECT_NEAR(after.analyzedSeconds, c.confidentAt * kWindow / c.rate, 1e-9);
        EXPECT_EQ(loudestBand(after), c.band) << c.rate;
        EXPECT_GT(after.prominenceDb[c.band], 20.0);
    }
}

TEST(BandProminenceAnalyzer, StereoIsFoldedToMonoAndSongClockCountsEveryFrame) {
    BandProminenceAnalyzer analyzer;
    analyzer.start(48000);
    const auto stereo = sine(4000, 48000, 10000, 0.5, 2);
    analyzer.tap()->write(stereo.data(), 10000, 2);
    EXPECT_DOUBLE_EQ(analyzer.songClockSeconds(), 10000.0 / 48000.0);
    analyzer.drainNow();
    EXPECT_EQ(loudestBand(analyzer.snapshot()), 7u);

    analyzer.setClockPaused(true);
    analyzer.tap()->write(stereo.data(), 10000, 2);
    EXPECT_DOUBLE_EQ(analyzer.songClockSeconds(), 10000.0 / 48000.0);
}

TEST(BandProminenceAnalyzer, BandsWithoutBinsReportZero) {
    struct Case {
        double rate;
        size_t emptyBand;
        double toneHz;
    };
    for (const Case& c : {Case{192000, 0, 1000}, Case{22050, 9, 1000}}) {
        BandProminenceAnalyzer analyzer;
        analyzer.start(c.rate);
        feedWindows(analyzer, sine(c.toneHz, c.rate, kWindow), 6);
        const ProminenceSnapshot snapshot = analyzer.snapshot();
        EXPECT_EQ(snapshot.prominenceDb[c.emptyBand], 0.0) << c.rate;
        EXPECT_EQ(loudestBand(snapshot), 5u) << c.rate;
    }
}

TEST(BandProminenceAnalyzer, NonFiniteSamplesNeverPoisonTheAnalysis) {
    BandProminenceAnalyzer analyzer;
    analyzer.start(48000);
    std::vector<float> poisoned = sine(1000, 48000, kWindow);
    poisoned[100] = std::numeric_limits<float>::infinity();
    poisoned[200] = std::numeric_limits<float>::quiet_NaN();
    feedWindows(analyzer, poisoned, 3);
    std::vector<float> huge(kWindow, 1e30f);  // finite samples whose powers overflow
    feedWindows(analyzer, huge, 2);
    feedWindows(analyzer, sine(1000, 48000, kWindow), 5);
    const ProminenceSnapshot snapshot = analyzer.snapshot();
    for (double value : snapshot.prominenceDb) EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(loudestBand(snapshot), 5u);
    EXPECT_NEAR(snapshot.analyzedSeconds, 5 * kWindow / 48000.0, 1e-9);
}

TEST(BandProminenceAnalyzer, TrackModeAnalysesOneWindowPerSecond) {
    BandProminenceAnalyzer analyzer;
    analyzer.start(48000);
    analyzer.setMode(BandProminenceAnalyzer::Mode::track);
    // 3 s of audio: about 35 windows, of which one per whole second is analysed.
    feedWindows(analyzer, sine(1000, 48000, kWindow), 35);
    EXPECT_NEAR(analyzer.snapshot().analyzedSeconds, 3 * kWindow / 48000.0, 1e-9);
}

TEST(BandProminenceAnalyzer, TimelineHoldsPerSecondMeansUpToSixHundredSeconds) {
    BandProminenceAnalyzer analyzer;
    analyzer.start(8192);  // two windows per second keeps the long case small
    analyzer.setTimelineRecording(true);
    feedWindows(analyzer, sine(1000, 8192, kWindow), 4);  // seconds 0 and 1
    auto timeline = analyzer.timelineSnapshot();
    ASSERT_EQ(timeline.size(), 2u);
    ASSERT_TRUE(timeline[0].has_value());
    EXPECT_EQ(timeline[0]->size(), 10u);

    feedWindows(analyzer, std::vector<float>(kWindow, 0.0f), 2);  // second 2 stays silent
    feedWindows(analyzer, sine(1000, 8192, kWindow), 2);          // second 3
    timeline = analyzer.timelineSnapshot();
    ASSERT_EQ(timeline.size(), 4u);
    EXPECT_FALSE(timeline[2].has_value());
    EXPECT_TRUE(timeline[3].has_value());

    feedWindows(analyzer, sine(1000, 8192, kWindow), 2 * 600);  // runs past the last second
    timeline = analyzer.timelineSnapshot();
    EXPECT_EQ(timeline.size(), static_cast<size_t>(BandProminenceAnalyzer::maxTimelineSeconds));

    analyzer.reset();
    EXPECT_TRUE(analyzer.timelineSnapshot().empty());
}

TEST(BandProminenceAnalyzer, TimelineRecordingKeepsSettleMode) {
    BandProminenceAnalyzer analyzer;
    analyzer.start(48000);
    analyzer.setTimelineRecording(true);
    analyzer.setMode(BandProminenceAnalyzer::Mode::track);  // refused while recording
    feedWindows(analyzer, sine(1000, 48000, kWindow), 12);  // one second: settle analyses all
    EXPECT_NEAR(analyzer.snapshot().analyzedSeconds, 12 * kWindow / 48000.0, 1e-9);
}

TEST(BandProminenceAnalyzer, TimerDrainsWhileRunning) {
    BandProminenceAnalyzer analyzer;
    analyzer.start(48000);
    const auto window = sine(1000, 48000, kWindow);
    for (int w = 0; w < 4; ++w) analyzer.tap()->write(window.data(), kWindow, 1);
    for (int i = 0; i < 500 && analyzer.snapshot() == ProminenceSnapshot::empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(loudestBand(analyzer.snapshot()), 5u);
}

}  // namespace
}  // namespace sorvane
