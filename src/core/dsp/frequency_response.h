// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluates designed sections without running them: magnitudes, cascade levels, log-spaced grids,
// and the gain of any per-sample process measured with a sine.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/dsp/biquad_coefficients.h"

namespace sorvane {

class FrequencyResponse final {
public:
    FrequencyResponse() = delete;

    using SampleProcess = std::function<double(double)>;

    static double magnitude(const BiquadCoefficients& c, double hz, double sampleRate);
    static double magnitudeDb(const BiquadCoefficients& c, double hz, double sampleRate);
    static double magnitudeDb(const std::vector<BiquadCoefficients>& cascade, double hz, double sampleRate);
    static double peakMagnitudeDb(const std::vector<BiquadCoefficients>& cascade, double sampleRate,
                                  const std::vector<double>& frequencies);
    static std::vector<double> logSpacedFrequencies(double from, double to, std::int64_t count);
    static double measureAmplitude(double freqHz, double sampleRate, double warmupSeconds, double measureSeconds,
                                   const SampleProcess& process);
    static double measureGainDb(double freqHz, double sampleRate, double warmupSeconds, double measureSeconds,
                                const SampleProcess& process);
};

}  // namespace sorvane
