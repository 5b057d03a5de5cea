// SPDX-License-Identifier: GPL-3.0-or-later
// The render kernels of one instruction set. Each gives bit for bit the results of the portable
// arithmetic; a table is picked once when a chain is set up and only for a path the CPU runs.
#pragma once

#include <cstdint>

#include "core/dsp/cascade_lanes.h"
#include "core/dsp/channel_slice.h"
#include "core/dsp/interleaved_block.h"
#include "core/dsp/simd_path.h"

namespace sorvane {

struct BeatBands;
struct FinishState;

struct DspKernels {
    SimdPath path = SimdPath::portable;
    int laneWidth = 1;        // floats per vector
    int maxPassChannels = 1;  // largest channel group of one cascade pass
    // Runs the lanes' sections over the pass's channels, in place: first and the lanes.channels - 1
    // channels after it. Null on the portable path, which runs one section at a time.
    void (*cascadePass)(CascadeLanes& lanes, ChannelSlice first) = nullptr;
    // The beat meter's band-pass sections over one channel; state and peaks in bands.
    void (*beatBands)(ConstChannelSlice channel, BeatBands& bands) = nullptr;
    // The final stage at a steady mute and headroom gain over every sample of the block: scale,
    // headroom gain, soft clip, mute gain, finite check. Returns the output peak; the rest is
    // reported in state.
    float (*finishSteady)(InterleavedBlock block, FinishState& state) = nullptr;
    // The soft clip and finite check alone over every sample of the block; returns the output peak.
    float (*softClip)(InterleavedBlock block, FinishState& state) = nullptr;

    // The kernels of path, or of the widest available path below it when this machine lacks it.
    static const DspKernels& forPath(SimdPath path);
};

}  // namespace sorvane
