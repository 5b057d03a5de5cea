#include "core/dsp/band_beat_meter.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The ten band-pass sections over the first channel, side by side. Each band's arithmetic is the
// scalar transposed-direct-form step in double precision; a peak that is not a number never wins.
void runBands(const float* samples, std::int64_t frameCount, std::int64_t channelCount, const double* b0,
              const double* b2, const double* a1, const double* a2, double* z1, double* z2, double* peak) {
#if defined(__SSE2__)
    constexpr int pairs = BandBeatMeter::bandCount / 2;
    __m128d B0[pairs], B2[pairs], A1[pairs], A2[pairs], Z1[pairs], Z2[pairs], P[pairs];
    for (int i = 0; i < pairs; ++i) {
        B0[i] = _mm_load_pd(b0 + 2 * i);
        B2[i] = _mm_load_pd(b2 + 2 * i);
        A1[i] = _mm_load_pd(a1 + 2 * i);
        A2[i] = _mm_load_pd(a2 + 2 * i);
        Z1[i] = _mm_load_pd(z1 + 2 * i);
        Z2[i] = _mm_load_pd(z2 + 2 * i);
        P[i] = _mm_load_pd(peak + 2 * i);
    }
    const __m128d magnitudeMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    for (std::int64_t k = 0; k < frameCount; ++k) {
        const __m128d x = _mm_set1_pd(static_cast<double>(samples[k * channelCount]));
        for (int i = 0; i < pairs; ++i) {
            const __m128d y = _mm_add_pd(_mm_mul_pd(B0[i], x), Z1[i]);
            Z1[i] = _mm_sub_pd(Z2[i], _mm_mul_pd(A1[i], y));
            Z2[i] = _mm_sub_pd(_mm_mul_pd(B2[i], x), _mm_mul_pd(A2[i], y));
            P[i] = _mm_max_pd(_mm_and_pd(y, magnitudeMask), P[i]);
        }
    }
    for (int i = 0; i < pairs; ++i) {
        _mm_store_pd(z1 + 2 * i, Z1[i]);
        _mm_store_pd(z2 + 2 * i, Z2[i]);
        _mm_store_pd(peak + 2 * i, P[i]);
    }
#else
    for (std::int64_t k = 0; k < frameCount; ++k) {
        const double x = static_cast<double>(samples[k * channelCount]);
        for (std::size_t i = 0; i < BandBeatMeter::bandCount; ++i) {
            const double y = b0[i] * x + z1[i];
            z1[i] = z2[i] - a1[i] * y;
            z2[i] = b2[i] * x - a2[i] * y;
            const double m = std::fabs(y);
            peak[i] = peak[i] <= m ? m : peak[i];
        }
    }
#endif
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

void BandBeatMeter::setEnabled(bool enabled) {
    enabled_.store(enabled, std::memory_order_relaxed);
}

void BandBeatMeter::readPeaks(std::vector<double>& into) const {
    const std::size_t n = std::min<std::size_t>(into.size(), bandCount);
    for (std::size_t i = 0; i < n; ++i) into[i] = meters_[i]->currentPeak();
}

std::vector<double> BandBeatMeter::currentPeaks() const {
    std::vector<double> peaks(bandCount);
    readPeaks(peaks);
    return peaks;
}

void BandBeatMeter::processBlock(const float* samples, std::int64_t frameCount, std::int64_t channelCount) {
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
    runBands(samples, frameCount, channelCount, b0, b2, a1, a2, z1, z2, peak);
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
