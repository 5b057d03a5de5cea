// SPDX-License-Identifier: GPL-3.0-or-later
// Single-precision copy of a section's coefficients: the form the audio thread filters with.
#pragma once

#include <cstddef>
#include <functional>

#include "core/dsp/biquad_coefficients.h"

namespace sorvane {

// Narrows a double-precision design to floats once, so the sample loops need no conversion.
// BiquadFilter does this when it publishes coefficients and later rebuilds the set from its stored
// floats with the five-value constructor. Equality and hash work on the narrowed values, so two
// designs that differ only beyond float precision count as the same.
struct BiquadFloatCoefficients {
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;

    BiquadFloatCoefficients() = default;
    BiquadFloatCoefficients(float b0_, float b1_, float b2_, float a1_, float a2_)
        : b0(b0_), b1(b1_), b2(b2_), a1(a1_), a2(a2_) {}
    explicit BiquadFloatCoefficients(const BiquadCoefficients& c)
        : b0(static_cast<float>(c.b0)),
          b1(static_cast<float>(c.b1)),
          b2(static_cast<float>(c.b2)),
          a1(static_cast<float>(c.a1)),
          a2(static_cast<float>(c.a2)) {}

    bool operator==(const BiquadFloatCoefficients&) const = default;
};

}  // namespace sorvane

template <>
struct std::hash<sorvane::BiquadFloatCoefficients> {
    std::size_t operator()(const sorvane::BiquadFloatCoefficients& c) const noexcept {
        std::size_t h = 0;
        for (float v : {c.b0, c.b1, c.b2, c.a1, c.a2}) {
            // The running hash is shifted and mixed in at each step, so the order of the
            // coefficients matters.
            h ^= std::hash<float>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        }
        return h;
    }
};
