// SPDX-License-Identifier: GPL-3.0-or-later
// Ten slowly decaying band levels of a route's rendered audio (first channel only), for the
// beat-reactive visuals; nothing here feeds back into the audio.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/dsp/dsp_kernels.h"
#include "core/dsp/interleaved_block.h"
#include "core/dsp/peak_meter.h"
#include "core/dsp/simd_path.h"

namespace sorvane {

class BandBeatMeter final {
public:
    static constexpr std::int64_t bandCount = 10;
    static constexpr std::array<double, bandCount> centerFrequenciesHz = {31.0,   62.0,   125.0,  250.0,  500.0,
                                                                          1000.0, 2000.0, 4000.0, 8000.0, 16000.0};

    // Coefficients and state of one band-pass section (b1 is always 0 and left out).
    struct BandFilter {
        double b0 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double z1 = 0.0, z2 = 0.0;
    };

    BandBeatMeter(double sampleRate, double decayMs);

    // Main thread.
    void setActiveBands(const std::set<std::int64_t>& bands);
    void setEnabled(bool enabled);
    void readPeaks(std::vector<double>& into) const;
    std::vector<double> currentPeaks() const;
    bool isBandActive(std::int64_t band) const;
    // Main thread, before rendering: the widest available path up to the one asked for.
    void setSimdPath(SimdPath path);

    // Render side: follows the block's first channel.
    void processBlock(ConstInterleavedBlock block);
    void processSilence(std::int64_t frameCount);

    const BandFilter& filter(std::int64_t band) const { return filters_[std::size_t(band)]; }

private:
    std::array<std::atomic<bool>, bandCount> activeBands_;
    std::array<BandFilter, bandCount> filters_;
    std::vector<std::unique_ptr<PeakMeter>> meters_;
    std::array<double, bandCount> blockPeaks_{};
    std::atomic<bool> enabled_{true};
    const DspKernels* kernels_;
};

}  // namespace sorvane
