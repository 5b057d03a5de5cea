// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/frequency_response.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace sorvane {

namespace {

// Computes biquad gain analytically from the coefficients, and measures the gain of a running
// process by feeding it a sine. The analytic functions build on magnitude: decibels per section
// are summed over a cascade, then searched for a peak over given frequencies. The measurement
// calls the process once per frame in time order, so it advances whatever state the process keeps.
constexpr double twoPi = 6.283185307179586;

}  // namespace

double FrequencyResponse::magnitude(const BiquadCoefficients& c, double hz, double sampleRate) {
    // Evaluates the transfer function on the unit circle at w radians per sample, with the leading
    // denominator coefficient taken as 1. At 0 Hz this reduces to |b0 + b1 + b2| / |1 + a1 + a2|.
    const double w = hz * twoPi / sampleRate;
    const double sw = std::sin(w), cw = std::cos(w);
    const double w2 = w + w;
    const double s2w = std::sin(w2), c2w = std::cos(w2);
    const double reN = c.b0 + c.b1 * cw + c.b2 * c2w;
    const double imN = -c.b1 * sw - c.b2 * s2w;
    const double reD = 1.0 + c.a1 * cw + c.a2 * c2w;
    const double imD = -c.a1 * sw - c.a2 * s2w;
    return std::sqrt((reN * reN + imN * imN) / (reD * reD + imD * imD));
}

double FrequencyResponse::magnitudeDb(const BiquadCoefficients& c, double hz, double sampleRate) {
    return 20.0 * std::log10(magnitude(c, hz, sampleRate));
}

double FrequencyResponse::magnitudeDb(const std::vector<BiquadCoefficients>& cascade, double hz, double sampleRate) {
    double total = 0.0;
    // Sections in series multiply their gains, so their decibels add; an empty cascade gives 0 dB.
    for (const auto& section : cascade) total += magnitudeDb(section, hz, sampleRate);
    return total;
}

double FrequencyResponse::peakMagnitudeDb(const std::vector<BiquadCoefficients>& cascade, double sampleRate,
                                          const std::vector<double>& frequencies) {
    // An empty frequency list returns minus infinity, and a NaN level never becomes the peak.
    double peak = -std::numeric_limits<double>::infinity();
    for (double f : frequencies) {
        const double level = magnitudeDb(cascade, f, sampleRate);
        if (peak < level) peak = level;
    }
    return peak;
}

std::vector<double> FrequencyResponse::logSpacedFrequencies(double from, double to, std::int64_t count) {
    // Also keeps count - 1 below from being zero. Both ends must be positive for the logarithms;
    // 20 to 20000 with count 4 gives a step of 1 and about 20, 200, 2000, 20000.
    if (count < 2) return {from};
    const double low = std::log10(from);
    const double step = (std::log10(to) - low) / static_cast<double>(count - 1);
    std::vector<double> grid(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        grid[static_cast<std::size_t>(i)] = std::pow(10.0, low + step * static_cast<double>(i));
    }
    return grid;
}

double FrequencyResponse::measureAmplitude(double freqHz, double sampleRate, double warmupSeconds,
                                           double measureSeconds, const SampleProcess& process) {
    const double warmupFrames = sampleRate * warmupSeconds;
    const double measureFrames = sampleRate * measureSeconds;
    assert(std::isfinite(warmupFrames) && std::isfinite(measureFrames));
    assert(warmupFrames >= 0 && measureFrames >= 0);
    const auto W = static_cast<std::int64_t>(warmupFrames);
    const auto M = static_cast<std::int64_t>(measureFrames);
    const double w = freqHz * twoPi / sampleRate;
    // The warm-up output is discarded so that transients can fade. The measured part continues the
    // phase at frame W, since a jump would excite a new transient.
    for (std::int64_t n = 0; n < W; ++n) process(std::sin(w * static_cast<double>(n)));
    double inPhase = 0.0, quadrature = 0.0;
    for (std::int64_t k = 0; k < M; ++k) {
        const double phase = w * static_cast<double>(W + k);
        const double s = std::sin(phase), c = std::cos(phase);
        const double y = process(s);
        quadrature += c * y;
        inPhase += s * y;
    }
    // Over whole periods sin² averages 1/2, so each sum is M/2 times its component and 2/M
    // restores the amplitude. A window that cuts a period short adds some error, and M must be at
    // least 1.
    const double scale = 2.0 / static_cast<double>(M);
    const double i = inPhase * scale, q = quadrature * scale;
    return std::sqrt(i * i + q * q);
}

double FrequencyResponse::measureGainDb(double freqHz, double sampleRate, double warmupSeconds, double measureSeconds,
                                        const SampleProcess& process) {
    const double amplitude = measureAmplitude(freqHz, sampleRate, warmupSeconds, measureSeconds, process);
    // The sine has amplitude 1, so the output amplitude is the gain. The floor turns silence into
    // -240 dB instead of minus infinity.
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

}  // namespace sorvane
