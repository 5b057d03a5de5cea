// SPDX-License-Identifier: GPL-3.0-or-later
// One equaliser's sections as a block runs them: the filters in order, the preamp in front of them
// and the coefficients each channel filters with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/dsp/biquad_filter.h"

namespace sorvane {

struct CascadeStage {
    const std::unique_ptr<BiquadFilter>* filters = nullptr;
    std::size_t count = 0;
    float preamp = 1.0f;  // multiplies the channel before the first section; skipped when exactly 1
    // Every channel filters with shared[0 .. count), except channels below rowCount, which use
    // rows[channel × count .. (channel + 1) × count).
    const BiquadFloatCoefficients* shared = nullptr;
    const BiquadFloatCoefficients* rows = nullptr;
    std::size_t rowCount = 0;

    const BiquadFloatCoefficients* coefficientsFor(std::int64_t channel) const {
        return channel < static_cast<std::int64_t>(rowCount) ? rows + static_cast<std::size_t>(channel) * count
                                                             : shared;
    }
    // An empty stage whose preamp still changes the signal: it cannot ride on a section's lane.
    bool isGainOnly() const { return count == 0 && preamp != 1.0f; }
};

}  // namespace sorvane
