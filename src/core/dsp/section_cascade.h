// Runs several biquad sections in series over one channel of an interleaved block, in place, with
// exactly the arithmetic of running each section's block step one after another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/dsp/biquad_filter.h"

namespace sorvane {

class SectionCascade final {
public:
    SectionCascade() = delete;

    // Multiplies the channel by preamp (skipped when exactly 1), then runs filters[i] with
    // coefficients[i] for i in order. Render side: no allocation, no lock.
    static void run(float* samples, std::int64_t frameCount, std::int64_t channel, std::int64_t stride, float preamp,
                    const std::unique_ptr<BiquadFilter>* filters, const BiquadFloatCoefficients* coefficients,
                    std::size_t count);
};

}  // namespace sorvane
