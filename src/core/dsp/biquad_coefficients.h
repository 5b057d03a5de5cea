// SPDX-License-Identifier: GPL-3.0-or-later
// Normalised coefficients (a0 = 1) of one second-order section, designed in double precision.
#pragma once

#include <cstddef>
#include <functional>

#include "core/dsp/biquad_kind.h"

namespace sorvane {

struct BiquadCoefficients {
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;

    static const BiquadCoefficients identity;

    // Raw cookbook design: no argument is checked or clamped.
    static BiquadCoefficients design(BiquadKind kind, double sampleRate, double frequencyHz, double gainDb, double q);

    // The design every equaliser of the chain publishes: a section that would be unstable or
    // meaningless (frequency at or above 0.45 x the rate, a non-positive or non-finite argument)
    // is the identity section, and Q is clamped to [minimumQ, maximumQ].
    static BiquadCoefficients designSafe(BiquadKind kind, double sampleRate, double frequencyHz, double gainDb,
                                         double q);

    static constexpr double nyquistGuardRatio = 0.45;
    static constexpr double minimumQ = 0.025;
    static constexpr double maximumQ = 40.0;

    // Clamps a finite Q into [minimumQ, maximumQ]; returns the fallback for a non-finite one.
    static double clampQ(double q, double fallback);

    bool operator==(const BiquadCoefficients&) const = default;
};

}  // namespace sorvane

template <>
struct std::hash<sorvane::BiquadCoefficients> {
    std::size_t operator()(const sorvane::BiquadCoefficients& c) const noexcept;
};
