// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/output_safety_ceiling.h"

#include <cmath>
#include <limits>

#include "core/dsp/biquad_coefficients.h"
#include "core/dsp/correction_eq.h"
#include "core/dsp/frequency_response.h"

namespace sorvane {

namespace {

// Sections are designed exactly as the equalisers publish them, so a section the chain runs as
// identity (at or above 0.45 x the rate) contributes nothing here either.
std::vector<BiquadCoefficients> cascadeOf(const std::vector<EQBandState>& bands, double rate) {
    std::vector<BiquadCoefficients> out;
    out.reserve(bands.size());
    for (const auto& b : bands) {
        // The rate used here must also be the one passed when the response is evaluated, or the
        // curve shifts in frequency.
        out.push_back(BiquadCoefficients::designSafe(BiquadKind::peaking, rate, b.frequencyHz, b.gainDb, b.q));
    }
    return out;
}

std::vector<BiquadCoefficients> cascadeOf(const std::vector<ParametricFilterSpec>& filters, double rate) {
    std::vector<BiquadCoefficients> out;
    out.reserve(filters.size());
    for (const auto& f : filters) {
        out.push_back(BiquadCoefficients::designSafe(biquadKind(f.shape), rate, f.frequencyHz, f.gainDb, f.q));
    }
    return out;
}

}  // namespace

// Adds the three cascades' levels at each grid frequency before taking the maximum, so boosts at
// different frequencies don't stack: +6 dB at 100 Hz and +6 dB at 5 kHz, each flat elsewhere, give
// 6, not 12. The gains that don't depend on frequency are added once at the end.
double OutputSafetyCeiling::estimatedPeakGainDb(double routeGainDb, double outputTrimDb,
                                                const std::vector<EQBandState>& customEQBands,
                                                double customEQSampleRate, double correctionPreampDb,
                                                const std::vector<ParametricFilterSpec>& correctionFilters,
                                                double correctionSampleRate, double userParametricPreampDb,
                                                const std::vector<ParametricFilterSpec>& userParametricFilters,
                                                double userParametricSampleRate) {
    // Neighbouring points lie about 2.9% apart, so a very narrow peak between two of them reads
    // slightly low.
    const auto grid = FrequencyResponse::logSpacedFrequencies(20, 20000, 240);
    const auto custom = cascadeOf(customEQBands, customEQSampleRate);
    const auto correction = cascadeOf(correctionFilters, correctionSampleRate);
    const auto user = cascadeOf(userParametricFilters, userParametricSampleRate);

    double worst = -std::numeric_limits<double>::infinity();
    for (double f : grid) {
        const double total = FrequencyResponse::magnitudeDb(custom, f, customEQSampleRate) +
                             FrequencyResponse::magnitudeDb(correction, f, correctionSampleRate) +
                             FrequencyResponse::magnitudeDb(user, f, userParametricSampleRate);
        if (worst < total) worst = total;
    }
    // Still minus infinity only if no total compared greater, as when each is NaN or minus
    // infinity; the equalisers then count as 0 dB.
    if (worst == -std::numeric_limits<double>::infinity()) worst = 0.0;
    return (((routeGainDb + outputTrimDb) + correctionPreampDb) + userParametricPreampDb) + worst;
}

double OutputSafetyCeiling::makeupAttenuationLinear(double estimatedPeakGainDb) {
    // An estimate of 0 dB or less, or NaN, gets no attenuation.
    if (estimatedPeakGainDb > maxCombinedGainDb) {
        const double a = std::pow(10.0, -estimatedPeakGainDb / 20.0);
        // 6 dB gives about 0.501. The floor takes over near 24 dB, so 30 dB yields 0.063 rather
        // than 0.032 and is only partly cancelled.
        return a <= attenuationFloorLinear ? attenuationFloorLinear : a;
    }
    return 1.0;
}

}  // namespace sorvane
