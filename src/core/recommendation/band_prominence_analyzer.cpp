// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/band_prominence_analyzer.h"

#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <numbers>

#include "core/models/ten_band_layout.h"

namespace sorvane {
namespace {

// Turns raw source audio into smoothed band levels relative to their median. A timer tick or
// drainNow runs drainAndAnalyze on queue_, which reads windows from the tap, drops quiet ones,
// transforms the rest, folds their band powers into a running average and publishes a snapshot.
// Control calls change the analysis state through the same queue, so they do not overlap a drain.
// start enables the tap before it asks for a timer, because scheduleTimer makes none while the tap
// is disabled.
constexpr int kBins = BandProminenceAnalyzer::windowFrames / 2;  // bins 0…2047 are used
constexpr double kFloorDb = -110.0;
constexpr double kSilenceRms = 0.0001;
// Counts analysed audio, not elapsed time: at 48 kHz a window lasts 0.0853 s, so 47 analysed
// windows are needed.
constexpr double kConfidentSeconds = 4.0;
constexpr auto kDrainInterval = std::chrono::milliseconds(500);

// The normalised Hann window, shared read-only by every analyser.
const std::vector<float>& sharedWindow() {
    static const std::vector<float> window = [] {
        std::vector<float> w(BandProminenceAnalyzer::windowFrames);
        for (int n = 0; n < BandProminenceAnalyzer::windowFrames; ++n) {
            const double phase = 2.0 * std::numbers::pi * n / BandProminenceAnalyzer::windowFrames;
            // The factor 0.8165 is about √(2/3), which gives the window a mean square of 1, so
            // windowing keeps the average power of a steady signal.
            w[n] = static_cast<float>(0.8165 * (1.0 - std::cos(phase)));
        }
        return w;
    }();
    return window;
}

// One forward real FFT plan of 4096 points for every analyser. FFTW's planner is not thread-safe,
// so the plan is made once; executing it on other buffers of the same alignment is.
fftwf_plan sharedPlan() {
    static const fftwf_plan plan = [] {
        float* in = fftwf_alloc_real(BandProminenceAnalyzer::windowFrames);
        fftwf_complex* out = fftwf_alloc_complex(kBins + 1);
        // FFTW_ESTIMATE plans without touching the arrays, so these scratch buffers need no
        // contents; they show the planner the alignment that later buffers must share.
        fftwf_plan p = fftwf_plan_dft_r2c_1d(BandProminenceAnalyzer::windowFrames, in, out, FFTW_ESTIMATE);
        fftwf_free(in);
        fftwf_free(out);
        if (p == nullptr) std::abort();  // without an FFT there is no analysis at all
        return p;
    }();
    return plan;
}

double powerToDb(double power) {
    return 10.0 * std::log10(std::max(power, 1e-12));
}

// Median of the levels above the floor; 0 when none is.
double medianAboveFloor(const std::array<double, 10>& levelsDb) {
    std::vector<double> audible;
    for (double level : levelsDb)
        if (level > kFloorDb) audible.push_back(level);
    if (audible.empty()) return 0.0;
    std::sort(audible.begin(), audible.end());
    const size_t mid = audible.size() / 2;
    return audible.size() % 2 == 1 ? audible[mid] : (audible[mid - 1] + audible[mid]) / 2.0;
}

std::vector<double> relativeToMedian(const std::array<double, 10>& levelsDb, double median) {
    std::vector<double> relative(levelsDb.size());
    // With a median of −35 dB a level of −20 becomes +15, while one of −115 becomes 0 instead of
    // −80, so a band without signal reads as neutral.
    for (size_t b = 0; b < levelsDb.size(); ++b) relative[b] = levelsDb[b] <= kFloorDb ? 0.0 : levelsDb[b] - median;
    return relative;
}

}  // namespace

BandProminenceAnalyzer::BandProminenceAnalyzer() {
    sharedWindow();
    sharedPlan();
    samples_ = fftwf_alloc_real(windowFrames);
    spectrum_ = fftwf_alloc_complex(kBins + 1);
}

BandProminenceAnalyzer::~BandProminenceAnalyzer() {
    // The timer goes first, or a tick could queue another drain behind the barrier below and use
    // freed buffers.
    cancelTimer();
    queue_.sync([] {});  // let a drain in progress finish before the buffers go
    fftwf_free(samples_);
    fftwf_free(static_cast<fftwf_complex*>(spectrum_));
}

void BandProminenceAnalyzer::start(double sampleRate) {
    if (!std::isfinite(sampleRate) || sampleRate <= 0) sampleRate = 48000.0;
    tap_->setEnabled(true);
    tap_->resetFramesObserved();
    // Rate and state change in one queue job, so no drain mixes an average built at the old rate
    // with bins of the new one.
    queue_.sync([&] {
        sampleRate_ = sampleRate;
        resetLocked();
    });
    scheduleTimer(Mode::settle);
}

void BandProminenceAnalyzer::stop() {
    tap_->setEnabled(false);
    cancelTimer();
    queue_.sync([&] { resetLocked(); });
}

void BandProminenceAnalyzer::reset() {
    tap_->resetFramesObserved();
    queue_.async([this] { resetLocked(); });
    scheduleTimer(Mode::settle);
}

void BandProminenceAnalyzer::setMode(Mode mode) {
    queue_.sync([&] {
        // Track mode analyses at most one window per second of audio, which is thin for per-second
        // means, so recording holds the mode at settle.
        if (mode == Mode::track && timelineRecording_) mode = Mode::settle;
    });
    scheduleTimer(mode);
}

void BandProminenceAnalyzer::setClockPaused(bool paused) {
    tap_->setClockPaused(paused);
}

void BandProminenceAnalyzer::setTimelineRecording(bool recording) {
    queue_.sync([&] {
        timelineRecording_ = recording;
        // Ending the recording discards it, so timelineSnapshot has to be called before this.
        if (!recording) {
            timelineSums_.clear();
            timelineCounts_.clear();
        }
    });
    if (recording) scheduleTimer(Mode::settle);
}

std::vector<std::optional<std::vector<double>>> BandProminenceAnalyzer::timelineSnapshot() {
    std::vector<std::optional<std::vector<double>>> seconds;
    queue_.sync([&] {
        const size_t count = std::min(timelineSums_.size(), timelineCounts_.size());
        seconds.resize(count);
        for (size_t s = 0; s < count; ++s) {
            if (timelineCounts_[s] < 1) continue;
            std::vector<double> means(timelineSums_[s].begin(), timelineSums_[s].end());
            for (double& value : means) value /= timelineCounts_[s];
            seconds[s] = std::move(means);
        }
    });
    return seconds;
}

ProminenceSnapshot BandProminenceAnalyzer::snapshot() const {
    std::lock_guard lock(snapshotLock_);
    return snapshot_;
}

double BandProminenceAnalyzer::songClockSeconds() {
    const uint64_t frames = tap_->framesObservedCount();
    double rate = 48000.0;
    queue_.sync([&] { rate = sampleRate_; });
    return static_cast<double>(frames) / rate;
}

void BandProminenceAnalyzer::drainNow() {
    queue_.sync([this] { drainAndAnalyze(); });
}

void BandProminenceAnalyzer::scheduleTimer(Mode mode) {
    bool reschedule = false;
    queue_.sync([&] {
        const Mode old = mode_;
        mode_ = mode;
        // An unchanged mode keeps the running timer, so repeated calls do not push back its next
        // tick.
        reschedule = old != mode || !timer_.has_value();
    });
    if (!reschedule) return;
    cancelTimer();
    if (!tap_->isEnabled()) return;
    timer_ = queue_.every(kDrainInterval, [this] { drainAndAnalyze(); });
}

void BandProminenceAnalyzer::cancelTimer() {
    if (!timer_) return;
    queue_.cancel(*timer_);
    timer_.reset();
}

void BandProminenceAnalyzer::drainAndAnalyze() {
    const int maxWindows = maxWindowsPerDrain(mode_);
    const uint64_t observed = tap_->framesObservedCount();
    const uint64_t available = static_cast<uint64_t>(std::max<int64_t>(0, tap_->framesAvailable()));
    if (available < static_cast<uint64_t>(windowFrames)) return;
    // Position of the oldest unread frame: 100000 observed with 20000 unread gives 80000, or 1.67
    // s at 48 kHz. The min keeps the unsigned difference from wrapping when the counter is the
    // smaller.
    const uint64_t startFrame = observed - std::min(observed, available);

    const double windowSeconds = windowFrames / sampleRate_;
    double t = static_cast<double>(startFrame) / sampleRate_;
    int analyzed = 0;
    while (tap_->framesAvailable() >= windowFrames) {
        if (tap_->read(readBuffer_.data(), windowFrames) < windowFrames) break;
        const double windowStart = t;
        t += windowSeconds;
        // Over the limit, windows are still read and dropped, which empties the tap and keeps t in
        // step with the audio; a break would leave a backlog.
        if (analyzed >= maxWindows) continue;
        const auto slot = static_cast<int64_t>(windowStart);
        // Windows starting at 3.07 s and 3.15 s share slot 3, so track mode skips the second. A
        // silent window does not claim its slot, since the slot is stored after the gate.
        if (mode_ == Mode::track && slot == lastAnalyzedSlot_) continue;
        if (!windowIsAudible()) continue;

        // Time this window stands for in the average: the gap since the last analysed one, held
        // between one window and 2 s. A gap of 1.05 s counts as it is, 30 s of silence as 2 s.
        const double represented = lastAnalyzedAtSeconds_ < 0
                                       ? windowSeconds
                                       : std::min(std::max(windowStart - lastAnalyzedAtSeconds_, windowSeconds), 2.0);
        lastAnalyzedSlot_ = slot;
        lastAnalyzedAtSeconds_ = windowStart;
        analyzeWindow();
        const BandPowers bandPower = accumulate(represented);
        if (timelineRecording_) recordTimelineWindow(bandPower, windowStart);
        ++analyzed;
        analyzedSeconds_ += windowFrames / sampleRate_;
    }
    if (analyzed > 0) publish();
}

// Silence gate on the raw samples; a window holding a non-finite sample is never analysed.
bool BandProminenceAnalyzer::windowIsAudible() const {
    float sumOfSquares = 0.0f;
    for (float sample : readBuffer_) sumOfSquares += sample * sample;
    const float rms = std::sqrt(sumOfSquares / windowFrames);
    return std::isfinite(rms) && rms > kSilenceRms;
}

void BandProminenceAnalyzer::analyzeWindow() {
    const std::vector<float>& window = sharedWindow();
    for (int n = 0; n < windowFrames; ++n) samples_[n] = readBuffer_[n] * window[n];
    auto* bins = static_cast<fftwf_complex*>(spectrum_);
    fftwf_execute_dft_r2c(sharedPlan(), samples_, bins);
    // Scale to the packed-FFT convention the levels are calibrated for: 2·X[k], so power 4·|X[k]|².
    // Bin 0 carries only the DC value (its Nyquist partner is dropped).
    magnitudes_[0] = 4.0f * bins[0][0] * bins[0][0];
    for (int k = 1; k < kBins; ++k) magnitudes_[k] = 4.0f * (bins[k][0] * bins[k][0] + bins[k][1] * bins[k][1]);
}

BandProminenceAnalyzer::BandPowers BandProminenceAnalyzer::accumulate(double representedSeconds) {
    BandPowers bandPower;
    // NaN marks a band without a measurement, which the average must skip, unlike a true power of
    // zero.
    bandPower.fill(std::nan(""));
    const double binHz = sampleRate_ * (1.0 / windowFrames);
    const double ceiling = sampleRate_ * 0.5 * 0.98;
    const auto& centers = TenBandLayout::centerFrequenciesHz;
    for (size_t b = 0; b < bandPower.size(); ++b) {
        const double lo = centers[b] / std::numbers::sqrt2;
        // Bands are an octave wide. A centre of 1000 Hz at 48 kHz spans 707 to 1414 Hz, bins 60 to
        // 120 at 11.72 Hz each; the ceiling stops at 98 % of the Nyquist frequency.
        const double hi = std::min(centers[b] * std::numbers::sqrt2, ceiling);
        if (!(lo < hi)) continue;
        const auto loBin = std::max<int64_t>(1, static_cast<int64_t>(lo / binHz));
        const auto hiBin = std::min<int64_t>(kBins - 1, static_cast<int64_t>(hi / binHz));
        if (hiBin < loBin) continue;
        double sum = 0.0;
        for (int64_t k = loBin; k <= hiBin; ++k) sum += magnitudes_[k];
        // An overflowing sum is no measurement; treat it like an empty band.
        bandPower[b] = std::isfinite(sum) ? sum : std::nan("");
    }

    if (!smoothedBandPower_) {
        BandPowers initial;
        for (size_t b = 0; b < initial.size(); ++b) initial[b] = std::isnan(bandPower[b]) ? 0.0 : bandPower[b];
        smoothedBandPower_ = initial;
    } else {
        // Weighting by time rather than by window lets sparse track windows move the average about
        // as fast as dense settle ones: 1 s gives 0.125, 0.0853 s about 0.0107.
        const double weight = std::min(representedSeconds * 0.125, 1.0);
        for (size_t b = 0; b < bandPower.size(); ++b) {
            if (std::isnan(bandPower[b])) continue;
            double& smoothed = (*smoothedBandPower_)[b];
            smoothed = smoothed + weight * (bandPower[b] - smoothed);
        }
    }
    return bandPower;
}

void BandProminenceAnalyzer::recordTimelineWindow(const BandPowers& bandPower, double atSeconds) {
    const auto slot = static_cast<int64_t>(atSeconds);
    if (slot < 0 || slot > maxTimelineSeconds - 1) return;
    std::array<double, 10> levels;
    for (size_t b = 0; b < levels.size(); ++b) levels[b] = std::isnan(bandPower[b]) ? -120.0 : powerToDb(bandPower[b]);
    // Counting such a window would add ten zeros and pull the second's mean toward neutral.
    if (std::none_of(levels.begin(), levels.end(), [](double level) { return level > kFloorDb; })) return;
    const std::vector<double> relative = relativeToMedian(levels, medianAboveFloor(levels));
    while (timelineSums_.size() <= static_cast<size_t>(slot)) {
        timelineSums_.push_back(BandPowers{});
        timelineCounts_.push_back(0);
    }
    for (size_t b = 0; b < relative.size(); ++b) timelineSums_[slot][b] += relative[b];
    timelineCounts_[slot] += 1;
}

void BandProminenceAnalyzer::publish() {
    // Built before the lock is taken, which then covers just the move. Without an average the
    // default snapshot goes out, and that is how a reset clears the old result.
    ProminenceSnapshot next;
    if (smoothedBandPower_) {
        std::array<double, 10> levels;
        for (size_t b = 0; b < levels.size(); ++b) levels[b] = powerToDb((*smoothedBandPower_)[b]);
        next.prominenceDb = relativeToMedian(levels, medianAboveFloor(levels));
        next.isConfident = analyzedSeconds_ >= kConfidentSeconds;
        next.analyzedSeconds = analyzedSeconds_;
    }
    std::lock_guard lock(snapshotLock_);
    snapshot_ = std::move(next);
}

// Must run on queue_ and without snapshotLock_ held, since publish takes that lock. It also ends a
// timeline recording and returns the mode to settle, but keeps sampleRate_.
void BandProminenceAnalyzer::resetLocked() {
    smoothedBandPower_.reset();
    analyzedSeconds_ = 0.0;
    mode_ = Mode::settle;
    lastAnalyzedSlot_ = -1;
    lastAnalyzedAtSeconds_ = -1.0;
    timelineRecording_ = false;
    timelineSums_.clear();
    timelineCounts_.clear();
    publish();
}

}  // namespace sorvane
