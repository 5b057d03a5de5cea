// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/band_beat_meter.h"

#include <algorithm>
#include <cmath>

#include "core/dsp/beat_bands.h"

namespace sorvane {

namespace {

// Splits a block's first channel into ten bands and feeds each band's peak to its own decaying
// meter. The constructor designs one filter per centre frequency; processBlock copies filters into
// a BeatBands, runs the chosen kernel on it and keeps the new memories of active bands. Disabled
// metering goes through processSilence instead, so the meters still receive the frame count. The
// enable and band flags are relaxed atomics, as they are set on another thread and guard no other
// data.
constexpr double twoPi = 6.283185307179586;

// Half the sine as alpha means a Q of 1, and the gain at the centre is 1. For 1000 Hz at 48000 Hz,
// w0 is about 0.131, alpha 0.065 and b0 0.061.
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

BandBeatMeter::BandBeatMeter(double sampleRate, double decayMs) : kernels_(&DspKernels::forPath(fastestSimdPath())) {
    meters_.reserve(bandCount);
    for (std::size_t i = 0; i < bandCount; ++i) {
        activeBands_[i].store(true, std::memory_order_relaxed);
        filters_[i] = designBandPass(centerFrequenciesHz[i], sampleRate);
        meters_.push_back(std::make_unique<PeakMeter>(decayMs, sampleRate));
    }
}

void BandBeatMeter::setActiveBands(const std::set<std::int64_t>& bands) {
    // An empty set leaves the earlier selection in place; it does not switch every band off.
    if (bands.empty()) return;
    for (std::int64_t i = 0; i < bandCount; ++i) {
        // Only 0 to 9 are looked up, so other numbers in the set have no effect.
        activeBands_[std::size_t(i)].store(bands.count(i) > 0, std::memory_order_relaxed);
    }
}

bool BandBeatMeter::isBandActive(std::int64_t band) const {
    return activeBands_[std::size_t(band)].load(std::memory_order_relaxed);
}

void BandBeatMeter::setSimdPath(SimdPath path) {
    kernels_ = &DspKernels::forPath(path);
}

void BandBeatMeter::setEnabled(bool enabled) {
    enabled_.store(enabled, std::memory_order_relaxed);
}

void BandBeatMeter::readPeaks(std::vector<double>& into) const {
    // A shorter vector gets just the first bands; in a longer one the extra elements keep their
    // values.
    const std::size_t n = std::min<std::size_t>(into.size(), bandCount);
    for (std::size_t i = 0; i < n; ++i) into[i] = meters_[i]->currentPeak();
}

std::vector<double> BandBeatMeter::currentPeaks() const {
    std::vector<double> peaks(bandCount);
    readPeaks(peaks);
    return peaks;
}

void BandBeatMeter::processBlock(ConstInterleavedBlock block) {
    if (block.frameCount < 1 || block.channelCount < 1) return;
    if (!enabled_.load(std::memory_order_relaxed)) {
        // The meters are given zero peaks for these frames, while the filter memories stay as they
        // were.
        processSilence(block.frameCount);
        return;
    }
    // All ten sections run side by side per frame (they are independent); only the active ones
    // keep their new state and report a peak.
    BeatBands bands;
    for (std::size_t i = 0; i < bandCount; ++i) {
        bands.b0[i] = filters_[i].b0;
        bands.b2[i] = filters_[i].b2;
        bands.a1[i] = filters_[i].a1;
        bands.a2[i] = filters_[i].a2;
        bands.z1[i] = filters_[i].z1;
        bands.z2[i] = filters_[i].z2;
    }
    kernels_->beatBands(block.channel(0), bands);
    for (std::size_t i = 0; i < bandCount; ++i) {
        if (activeBands_[i].load(std::memory_order_relaxed)) {
            // A non-finite input would leave the memories stuck at NaN; restart from silence.
            const bool finite = std::isfinite(bands.z1[i]) && std::isfinite(bands.z2[i]);
            filters_[i].z1 = finite ? bands.z1[i] : 0.0;
            filters_[i].z2 = finite ? bands.z2[i] : 0.0;
            blockPeaks_[i] = bands.peak[i];
        } else {
            // The filter keeps the memories of its last active block and resumes from them when
            // the band is switched on again.
            blockPeaks_[i] = 0.0;
        }
    }
    for (std::size_t i = 0; i < bandCount; ++i) {
        meters_[i]->updateBlockPeak(blockPeaks_[i], block.frameCount);
    }
}

void BandBeatMeter::processSilence(std::int64_t frameCount) {
    for (auto& meter : meters_) meter->updateBlockPeak(0.0, frameCount);
}

}  // namespace sorvane
