#include "core/dsp/band_beat_meter.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

namespace {

constexpr double twoPi = 6.283185307179586;

BandBeatMeter::BandFilter designBandPass(double centerHz, double sampleRate) {
    const double w0 = centerHz * twoPi / sampleRate;
    const double alpha = std::sin(w0) * 0.5;
    const double a0 = 1.0 + alpha;
    BandBeatMeter::BandFilter f;
    f.b0 = alpha / a0;
    f.b2 = -alpha / a0;
    f.a1 = -2.0 * std::cos(w0) / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

}  // namespace

BandBeatMeter::BandBeatMeter(double sampleRate, double decayMs) {
    meters_.reserve(bandCount);
    for (std::size_t i = 0; i < bandCount; ++i) {
        activeBands_[i].store(true, std::memory_order_relaxed);
        filters_[i] = designBandPass(centerFrequenciesHz[i], sampleRate);
        meters_.push_back(std::make_unique<PeakMeter>(decayMs, sampleRate));
    }
}

void BandBeatMeter::setActiveBands(const std::set<std::int64_t>& bands) {
    if (bands.empty()) return;
    for (std::int64_t i = 0; i < bandCount; ++i) {
        activeBands_[std::size_t(i)].store(bands.count(i) > 0, std::memory_order_relaxed);
    }
}

bool BandBeatMeter::isBandActive(std::int64_t band) const {
    return activeBands_[std::size_t(band)].load(std::memory_order_relaxed);
}

void BandBeatMeter::setEnabled(bool enabled) { enabled_.store(enabled, std::memory_order_relaxed); }

void BandBeatMeter::readPeaks(std::vector<double>& into) const {
    const std::size_t n = std::min<std::size_t>(into.size(), bandCount);
    for (std::size_t i = 0; i < n; ++i) into[i] = meters_[i]->currentPeak();
}

std::vector<double> BandBeatMeter::currentPeaks() const {
    std::vector<double> peaks(bandCount);
    readPeaks(peaks);
    return peaks;
}

void BandBeatMeter::processBlock(const float* samples, std::int64_t frameCount,
                                 std::int64_t channelCount) {
    if (frameCount < 1 || channelCount < 1) return;
    if (!enabled_.load(std::memory_order_relaxed)) {
        processSilence(frameCount);
        return;
    }
    // All ten sections run side by side per frame (they are independent); only the active ones
    // keep their new state and report a peak.
    alignas(16) double b0[bandCount], b2[bandCount], a1[bandCount], a2[bandCount];
    alignas(16) double z1[bandCount], z2[bandCount], peak[bandCount];
    for (std::size_t i = 0; i < bandCount; ++i) {
        b0[i] = filters_[i].b0;
        b2[i] = filters_[i].b2;
        a1[i] = filters_[i].a1;
        a2[i] = filters_[i].a2;
        z1[i] = filters_[i].z1;
        z2[i] = filters_[i].z2;
        peak[i] = 0.0;
    }
    const float* p = samples;
    for (std::int64_t k = 0; k < frameCount; ++k, p += channelCount) {
        const double x = static_cast<double>(*p);
        for (std::size_t i = 0; i < bandCount; ++i) {
            const double y = b0[i] * x + z1[i];
            z1[i] = z2[i] - a1[i] * y;
            z2[i] = b2[i] * x - a2[i] * y;
            const double m = std::fabs(y);
            peak[i] = peak[i] <= m ? m : peak[i];
        }
    }
    for (std::size_t i = 0; i < bandCount; ++i) {
        if (activeBands_[i].load(std::memory_order_relaxed)) {
            // A non-finite input would leave the memories stuck at NaN; restart from silence.
            const bool finite = std::isfinite(z1[i]) && std::isfinite(z2[i]);
            filters_[i].z1 = finite ? z1[i] : 0.0;
            filters_[i].z2 = finite ? z2[i] : 0.0;
            blockPeaks_[i] = peak[i];
        } else {
            blockPeaks_[i] = 0.0;
        }
    }
    for (std::size_t i = 0; i < bandCount; ++i) {
        meters_[i]->updateBlockPeak(blockPeaks_[i], frameCount);
    }
}

void BandBeatMeter::processSilence(std::int64_t frameCount) {
    for (auto& meter : meters_) meter->updateBlockPeak(0.0, frameCount);
}

}  // namespace sorvane
