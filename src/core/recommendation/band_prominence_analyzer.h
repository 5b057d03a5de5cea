// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measures how prominent each of the ten EQ bands is in a route's source audio: drains the route's
// analysis tap every 500 ms on its own queue, analyses 4096-frame windows with a Hann-windowed FFT
// and publishes a smoothed, median-relative ProminenceSnapshot; optionally records a per-second timeline.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/audio/analysis_tap.h"
#include "core/recommendation/prominence_snapshot.h"
#include "core/support/serial_queue.h"

namespace sorvane {

class BandProminenceAnalyzer {
public:
    enum class Mode {
        settle,
        track
    };

    static constexpr int maxTimelineSeconds = 600;
    static constexpr int windowFrames = 4096;
    static constexpr int tapFrameCapacity = 32768;

    BandProminenceAnalyzer();
    ~BandProminenceAnalyzer();
    BandProminenceAnalyzer(const BandProminenceAnalyzer&) = delete;
    BandProminenceAnalyzer& operator=(const BandProminenceAnalyzer&) = delete;

    // The tap the route's engine writes the unprocessed source audio into. The engine keeps its own
    // reference, so the tap outlives the analyser for as long as an engine may still write to it.
    const std::shared_ptr<AnalysisTap>& tap() const { return tap_; }

    void start(double sampleRate);
    void stop();
    void reset();
    void setMode(Mode mode);
    void setClockPaused(bool paused);
    void setTimelineRecording(bool recording);

    // Per-second means of the recorded median-relative band levels; a second without windows is absent.
    std::vector<std::optional<std::vector<double>>> timelineSnapshot();
    ProminenceSnapshot snapshot() const;
    double songClockSeconds();

    // Runs one drain now, on the analyser's queue, exactly as the 500 ms timer does.
    void drainNow();

private:
    using BandPowers = std::array<double, 10>;

    static int maxWindowsPerDrain(Mode mode) { return mode == Mode::settle ? 8 : 2; }

    void scheduleTimer(Mode mode);
    void cancelTimer();
    void drainAndAnalyze();
    bool windowIsAudible() const;
    void analyzeWindow();
    BandPowers accumulate(double representedSeconds);
    void recordTimelineWindow(const BandPowers& bandPower, double atSeconds);
    void publish();
    void resetLocked();

    const std::shared_ptr<AnalysisTap> tap_ = std::make_shared<AnalysisTap>(tapFrameCapacity);

    // Touched only on queue_.
    double sampleRate_ = 48000.0;
    float* samples_ = nullptr;  // one window, windowed in place (FFT input)
    void* spectrum_ = nullptr;  // 2049 complex bins (FFT output)
    std::vector<float> readBuffer_ = std::vector<float>(windowFrames, 0.0f);
    std::vector<float> magnitudes_ = std::vector<float>(windowFrames / 2, 0.0f);
    std::optional<BandPowers> smoothedBandPower_;
    double analyzedSeconds_ = 0.0;
    Mode mode_ = Mode::settle;
    int64_t lastAnalyzedSlot_ = -1;
    double lastAnalyzedAtSeconds_ = -1.0;
    bool timelineRecording_ = false;
    std::vector<BandPowers> timelineSums_;
    std::vector<int> timelineCounts_;

    // Touched only by the control operations, on the caller's thread.
    std::optional<support::SerialQueue::TimerId> timer_;

    mutable std::mutex snapshotLock_;
    ProminenceSnapshot snapshot_;

    // Last, so its thread is joined before anything it touches is destroyed.
    support::SerialQueue queue_{"zephra.analysis.prominence"};
};

}  // namespace sorvane
