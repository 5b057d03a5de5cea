// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/band_prominence_analyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <string>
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
        analyzer.tap()->write({window.data(), kWindow, 1});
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
    analyzer.tap()->write({partial.data(), kWindow - 1, 1});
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
        SCOPED_TRACE(std::to_string(c.rate) + " Hz");
        BandProminenceAnalyzer analyzer;
        analyzer.start(c.rate);
        const auto window = sine(c.toneHz, c.rate, kWindow);
        feedWindows(analyzer, window, c.confidentAt - 1);
        ProminenceSnapshot before = analyzer.snapshot();
        EXPECT_FALSE(before.isConfident);
        feedWindows(analyzer, window, 1);
        ProminenceSnapshot after = analyzer.snapshot();
        EXPECT_TRUE(after.isConfident);
        EXPECT_NEAR(after.analyzedSeconds, c.confidentAt * kWindow / c.rate, 1e-9);
        EXPECT_EQ(loudestBand(after), c.band);
        EXPECT_GT(after.prominenceDb[c.band], 20.0);
    }
}

TEST(BandProminenceAnalyzer, StereoIsFoldedToMonoAndSongClockCountsEveryFrame) {
    BandProminenceAnalyzer analyzer;
    analyzer.start(48000);
    const auto stereo = sine(4000, 48000, 10000, 0.5, 2);
    analyzer.tap()->write({stereo.data(), 10000, 2});
    EXPECT_DOUBLE_EQ(analyzer.songClockSeconds(), 10000.0 / 48000.0);
    analyzer.drainNow();
    EXPECT_EQ(loudestBand(analyzer.snapshot()), 7u);

    analyzer.setClockPaused(true);
    analyzer.tap()->write({stereo.data(), 10000, 2});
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
    for (int w = 0; w < 4; ++w) analyzer.tap()->write({window.data(), kWindow, 1});
    for (int i = 0; i < 500 && analyzer.snapshot() == ProminenceSnapshot::empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(loudestBand(analyzer.snapshot()), 5u);
}

// ---- the analyser's constants, against a model of the measurement worked out independently ----

// A window of bin-centred sines (bin → amplitude) plus a full-scale click on its first sample: the
// Hann window is exactly 0 there, so the click only opens the silence gate and adds no energy.
std::vector<float> toneWindow(const std::map<int, double>& tones, bool click = true) {
    std::vector<float> window(kWindow, 0.0f);
    for (int n = 0; n < kWindow; ++n) {
        double value = 0;
        for (const auto& [bin, amplitude] : tones)
            value += amplitude * std::sin(2.0 * std::numbers::pi * bin * n / kWindow);
        window[std::size_t(n)] = static_cast<float>(value);
    }
    if (click) window[0] = 1.0f;
    return window;
}

// Band powers of one window of such sines. With w[n] = 0.8165·(1 − cos(2πn/N)) a sine of amplitude A
// at bin k has X[k] = −i·0.8165·A·N/2 and X[k ± 1] = +i·0.8165·A·N/4, nothing else below Nyquist; a
// bin's power is 4·|X[k]|². Bands: lo = c/√2, hi = min(c·√2, 0.98 · rate/2), bins trunc(lo/binHz)
// (at least 1) to trunc(hi/binHz) (at most 2047); no bins: no value.
std::array<std::optional<double>, 10> modelBandPowers(double rate, const std::map<int, double>& tones) {
    std::vector<double> spectrum(kWindow / 2, 0.0);  // imaginary parts, in units of 0.8165·N/2
    for (const auto& [bin, amplitude] : tones) {
        spectrum[std::size_t(bin)] -= amplitude;
        spectrum[std::size_t(bin - 1)] += amplitude / 2;
        if (bin + 1 < kWindow / 2) spectrum[std::size_t(bin + 1)] += amplitude / 2;
    }
    const double scale = 0.8165 * kWindow / 2;
    const double binHz = rate / kWindow;
    const std::array<double, 10> centres{31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    std::array<std::optional<double>, 10> bands;
    for (std::size_t b = 0; b < 10; ++b) {
        const double lo = centres[b] / std::sqrt(2.0);
        const double hi = std::min(centres[b] * std::sqrt(2.0), rate / 2 * 0.98);
        const int loBin = std::max(1, int(lo / binHz));
        const int hiBin = std::min(kWindow / 2 - 1, int(hi / binHz));
        if (!(lo < hi) || hiBin < loBin) continue;
        double power = 0;
        for (int k = loBin; k <= hiBin; ++k) power += 4 * std::pow(scale * spectrum[std::size_t(k)], 2);
        bands[b] = power;
    }
    return bands;
}

// Median-relative levels of smoothed band powers: −120 dB for nothing, the median over the bands
// above −110 dB (mean of the two middle ones for an even count), 0 for the bands at or below it.
std::vector<double> modelProminence(const std::array<std::optional<double>, 10>& powers) {
    std::vector<double> levels;
    for (const auto& power : powers) levels.push_back(10 * std::log10(std::max(power.value_or(0.0), 1e-12)));
    std::vector<double> audible;
    std::copy_if(levels.begin(), levels.end(), std::back_inserter(audible), [](double l) { return l > -110; });
    std::sort(audible.begin(), audible.end());
    const std::size_t n = audible.size();
    const double median = n == 0 ? 0 : n % 2 == 1 ? audible[n / 2] : (audible[n / 2 - 1] + audible[n / 2]) / 2;
    std::vector<double> prominence;
    for (double level : levels) prominence.push_back(level > -110 ? level - median : 0.0);
    return prominence;
}

void expectProminence(const ProminenceSnapshot& snapshot, const std::vector<double>& expected, double tolerance) {
    ASSERT_EQ(snapshot.prominenceDb.size(), expected.size());
    for (std::size_t b = 0; b < expected.size(); ++b) {
        SCOPED_TRACE("band " + std::to_string(b));
        EXPECT_NEAR(snapshot.prominenceDb[b], expected[b], tolerance);
    }
}

// Bands as the text of the measurement defines them, with a sine on each band's first and last bin,
// and one just above 98 % of Nyquist, which no band may take.
std::map<int, double> edgeTones(double rate) {
    const double binHz = rate / kWindow;
    const std::array<double, 10> centres{31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    std::map<int, double> tones;
    double amplitude = 1e-6;
    for (double centre : centres) {
        const int loBin = std::max(2, int(centre / std::sqrt(2.0) / binHz));
        const int hiBin = std::min(2000, int(std::min(centre * std::sqrt(2.0), rate / 2 * 0.98) / binHz));
        if (hiBin < loBin) continue;
        for (int bin : {loBin, hiBin}) tones[bin] += (amplitude *= 1.37);
    }
    tones[std::min(2045, int(rate / 2 * 0.98 / binHz) + 2)] += 1e-4;
    return tones;
}

TEST(BandProminenceAnalyzer, BandEdgesScalingAndMedianMatchTheMeasurement) {
    for (const double rate : {48000.0, 44100.0, 22050.0, 192000.0}) {
        SCOPED_TRACE(rate);
        const auto tones = edgeTones(rate);
        BandProminenceAnalyzer analyzer;
        analyzer.start(rate);
        feedWindows(analyzer, toneWindow(tones), 1);
        expectProminence(analyzer.snapshot(), modelProminence(modelBandPowers(rate, tones)), 1e-3);
    }
}

// Amplitude of a sine whose band power is `db` when its three bins lie inside one band.
double amplitudeForBandLevel(double db) {
    return std::sqrt(std::pow(10.0, db / 10) / 1.5) / (0.8165 * kWindow);
}

// Levels just above and just below the −110 dB floor tell whether the absolute scale (4·|X|², the
// 0.8165 window factor) is right: a band under the floor drops out of the median and reads 0.
TEST(BandProminenceAnalyzer, AbsoluteLevelDecidesWhoIsAboveTheFloor) {
    struct Case {
        const char* name;
        double quietBandDb;
        std::vector<double> expected;  // bands 2 and 5; all others 0
    };
    const Case cases[] = {
        {"1.5 dB above the floor", -108.5, {-4.25, 4.25}},
        {"1.5 dB below the floor", -111.5, {0.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<int, double> tones{{11, amplitudeForBandLevel(c.quietBandDb)},
                                          {90, amplitudeForBandLevel(-100.0)}};  // bands 2 and 5 at 48 kHz
        BandProminenceAnalyzer analyzer;
        analyzer.start(48000);
        feedWindows(analyzer, toneWindow(tones), 1);
        std::vector<double> expected(10, 0.0);
        expected[2] = c.expected[0];
        expected[5] = c.expected[1];
        expectProminence(analyzer.snapshot(), expected, 0.01);
    }
}

// Smoothing weight = min(represented · 0.125, 1), with represented = the distance to the last analysed
// window, at least one window and at most 2 s. After a first window with bands 2 and 5 level, a
// second one with band 5 at a hundred times the power leaves band 5 at p·(1 + 99·weight).
TEST(BandProminenceAnalyzer, SmoothingWeightGrowsWithTheTimeAWindowStandsFor) {
    struct Case {
        const char* name;
        double rate;
        int silentWindowsBetween;
        double weight;
    };
    const Case cases[] = {
        {"next window at 48 kHz", 48000, 0, 4096 / 48000.0 * 0.125},
        {"after ten windows", 48000, 9, 10 * 4096 / 48000.0 * 0.125},
        {"after 3.5 s, capped at 2 s", 48000, 40, 2.0 * 0.125},
        {"one-second windows", 4096, 0, 0.125},
        {"after 3 s of one-second windows", 4096, 2, 0.25},
    };
    const double level = 1e-6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int bandTwoBin = int(125 / c.rate * kWindow);
        const int bandFiveBin = int(1000 / c.rate * kWindow);
        BandProminenceAnalyzer analyzer;
        analyzer.start(c.rate);
        feedWindows(analyzer, toneWindow({{bandTwoBin, level}, {bandFiveBin, level}}), 1);
        feedWindows(analyzer, std::vector<float>(kWindow, 0.0f), c.silentWindowsBetween);
        feedWindows(analyzer, toneWindow({{bandTwoBin, level}, {bandFiveBin, 10 * level}}), 1);
        const double half = 10 * std::log10(1 + 99 * c.weight) / 2;
        std::vector<double> expected(10, 0.0);
        expected[2] = -half;
        expected[5] = half;
        expectProminence(analyzer.snapshot(), expected, 1e-3);
    }
}

TEST(BandProminenceAnalyzer, SilenceGateAndTrackModeLimits) {
    struct Case {
        const char* name;
        double rate;
        BandProminenceAnalyzer::Mode mode;
        float dc;  // every sample; the window's RMS
        int analysedOfSeven;
    };
    using Mode = BandProminenceAnalyzer::Mode;
    const Case cases[] = {
        {"RMS just above 0.0001 is heard", 48000, Mode::settle, 0.000105f, 7},
        {"RMS just below 0.0001 is silence", 48000, Mode::settle, 0.000095f, 0},
        {"track mode: one window per second", 48000, Mode::track, 0.5f, 1},
        {"track mode: two windows per drain", 4096, Mode::track, 0.5f, 2},
        {"settle mode takes every window", 4096, Mode::settle, 0.5f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BandProminenceAnalyzer analyzer;
        analyzer.start(c.rate);
        analyzer.setMode(c.mode);
        const std::vector<float> seven(7 * kWindow, c.dc);  // as much as the tap's ring holds
        analyzer.tap()->write({seven.data(), 7 * kWindow, 1});
        analyzer.drainNow();
        EXPECT_NEAR(analyzer.snapshot().analyzedSeconds, c.analysedOfSeven * kWindow / c.rate, 1e-9);
    }
}

}  // namespace
}  // namespace sorvane
