// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed layout of the ten-band graphic EQ: centre frequencies, default Q and gain range.
// Every ten-value band array (gains, tweaks, deltas) is indexed like centerFrequenciesHz.
#include <array>
#include <cstddef>
#include <vector>

namespace sorvane {

struct TenBandLayout {
    TenBandLayout() = delete;

    // A closed range of doubles, both ends included.
    struct ClosedRange {
        double lowerBound;
        double upperBound;
        constexpr bool contains(double value) const { return value >= lowerBound && value <= upperBound; }
    };

    static constexpr std::array<double, 10> centerFrequenciesHz{31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    static constexpr double defaultQ = 1.4142135623730951;
    static constexpr ClosedRange gainRangeDb{-12.0, 12.0};
    // The Q at which a peaking band spans one octave, matching the octave spacing of the centres.
    static constexpr double octaveCleanQ = 1.4142135623730951;

    static constexpr std::size_t bandCount() { return centerFrequenciesHz.size(); }

    // `values` trimmed to, or padded with `fill` up to, one entry per band, in band order.
    static std::vector<double> fittedToBands(std::vector<double> values, double fill = 0.0);
};

}  // namespace sorvane
