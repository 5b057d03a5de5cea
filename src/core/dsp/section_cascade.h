// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the sections of several equalisers in series over the channels of an interleaved block, in
// place, with exactly the arithmetic of running each section's block step one after another.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/dsp/cascade_stage.h"
#include "core/dsp/dsp_kernels.h"
#include "core/dsp/interleaved_block.h"
#include "core/dsp/simd_path.h"

namespace sorvane {

class SectionCascade final {
public:
    explicit SectionCascade(SimdPath path = fastestSimdPath());

    // Main thread, before rendering: the widest available path up to the one asked for.
    void setPath(SimdPath path);
    SimdPath path() const { return kernels_->path; }

    // Runs stages in order over every channel whose entry in active is non-zero. On the vector paths
    // one pass covers every section of adjacent active channels. Render side: no allocation, no lock.
    void run(InterleavedBlock block, const std::uint8_t* active, const CascadeStage* stages,
             std::size_t stageCount) const;
    // The same over one channel.
    void run(ChannelSlice channel, const CascadeStage* stages, std::size_t stageCount) const;

private:
    void runAdjacent(ChannelSlice first, std::int64_t count, const CascadeStage* stages, std::size_t stageCount) const;
    void runGroup(ChannelSlice first, int channels, const CascadeStage* stages, std::size_t stageCount) const;

    const DspKernels* kernels_;
};

}  // namespace sorvane
